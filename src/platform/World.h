#pragma once
// The World owns every scene object, the scenes, the frame loop and the engine services.
// One frame (step()):
//   0. service events posted since the last frame run (EventQueue);
//   1. the input source delivers input (pointer down/held/up, position; back key);
//   2. buttons: press and release on the same interactable button fires its click;
//      bars and input fields take their pointer/text input;
//   3. start() of components that have not started, then every update() in scene order;
//   4. timed sequences resume (one-frame waits, elapsed waits, conditions that now hold);
//   5. objects destroyed during the frame are removed with their sequences; a requested
//      scene load happens;
//   6. the renderer draws.
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/EventQueue.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ScreenView.h"
#include "platform/Services.h"
#include "platform/SoundBank.h"
#include "platform/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class Camera;
class Collider;
namespace detail { class Scheduler; }

// Result of a point query.
struct Hit {
    ObjectRef object;
    ComponentRef<Collider> collider;
    std::string tag;
};

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- devices (set by the backend; may be left null)
    void setDevices(const Devices& d);
    const Devices& devices() const { return devices_; }
    const FontMetrics& fonts() const;

    // --- engine services
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Resources& resources() { return resources_; }
    SoundBank& sounds() { return sounds_; }
    Audio& audio() { return audio_; }
    App& app() { return app_; }
    Services& services() { return services_; }
    EventQueue& events() { return events_; }
    void setAssetsDir(const std::string& dir);

    // --- scenes
    // The first registered scene is the first scene (the one the game starts with).
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    const std::string& firstScene() const { return firstScene_; }
    // Loads at the end of the current frame (or of the next frame when called between frames).
    void loadScene(const std::string& name);
    // Loads at once: drops every object not kept across loads, builds the scene, wakes it.
    // For start-up and tests; never call it from inside a frame.
    bool loadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }

    // --- objects
    // A new root object of the active scene (or under `parent`). Builders use it.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Finds across loaded scenes. "A/B/C": an object named A, then children B, C. Active
    // objects are preferred over hidden ones; objects pending destruction are skipped.
    SceneObject* find(std::string_view nameOrPath) const;
    ObjectRef findRef(std::string_view nameOrPath) const { return ObjectRef(find(nameOrPath)); }
    SceneObject* findWithTag(std::string_view tag) const;     // active preferred
    std::vector<SceneObject*> findAllWithTag(std::string_view tag, bool includeInactive = false) const;
    template <class T> T* findComponent(bool includeInactive = false) const;
    // Deep copy of a template (children, components and their values) as the last child of
    // `parent` (a root of the active scene when parent is empty). References inside the
    // template are remapped to the copy. The copy keeps the template's own active flag.
    SceneObject* instantiate(ObjectRef templ, ObjectRef parent = {});
    // Removed at the end of the frame; every handle reads as gone from then on.
    void destroy(ObjectRef obj);
    // The object (moved to the root) survives scene loads.
    void keepAcrossLoads(ObjectRef obj);
    std::vector<SceneObject*> roots() const;
    // Tells every component that the application ends now (outside a frame; the run loops call
    // it once when they stop). Nothing is destroyed by it.
    void notifyApplicationQuit();
    // Calls fn for every object in scene order (pre-order, roots in creation order).
    void forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive = true) const;
    // The same walk with fn inlined, for the walks that look and change nothing (the queries of
    // hits, names and tags, the draw lists): no indirect call per object, and the roots are read
    // in place rather than copied, so fn must not move a root under another object.
    template <class Fn> void visitObjects(Fn&& fn, bool includeInactive = true) const;

    // The button under the pointer since it went down on it, while the pointer is held.
    ObjectRef pressedButton() const { return pressedButton_; }

    // --- hits
    // Topmost (by drawing order) enabled collider of a visible world object at the point.
    std::optional<Hit> pointQuery(Vec2 worldPoint) const;
    std::vector<Hit> pointQueryAll(Vec2 worldPoint) const;     // topmost first
    // The topmost of the colliders at the point whose tag `wanted(tag)` accepts, whatever lies
    // over it: for a gesture that looks for its own targets under another object's collider.
    template <class Wanted> std::optional<Hit> pointQueryTagged(Vec2 worldPoint, Wanted&& wanted) const {
        for (Hit& h : pointQueryAll(worldPoint))
            if (wanted(static_cast<const std::string&>(h.tag))) return std::move(h);
        return std::nullopt;
    }
    // Every visible object (active in the hierarchy, not pending destruction) in the order a
    // renderer draws them: world objects, then canvases; by drawing order; ties in tree order.
    std::vector<SceneObject*> drawList() const;
    // The same drawing as steps a renderer follows, with the layers of fading alpha groups
    // (SceneObject::setAlphaGroup): a group's subtree is drawn between its BeginLayer and
    // EndLayer, sorted among itself, at the group's own place in the order; layers nest.
    struct DrawStep {
        enum class Kind { Object, BeginLayer, EndLayer };
        Kind kind = Kind::Object;
        SceneObject* object = nullptr;   // the object drawn, or the layer's group
        float alpha = 1.f;               // Object: its alpha inside its layer; BeginLayer: the layer's
    };
    std::vector<DrawStep> drawSteps() const;
    Camera* mainCamera() const;
    Vec2 screenToWorld(Vec2 screen) const;     // through the main camera (default camera if none)
    Vec2 worldToScreen(Vec2 world) const;
    static Vec2 screenToCanvas(Vec2 screen);   // reference pixels, origin centre, y up
    static Vec2 canvasToScreen(Vec2 canvas);
    // What the window shows around the reference screen (ScreenView.h); the backend sets it when
    // the window changes. The reference screen itself until then (the headless backend's).
    const ScreenView& screenView() const { return screenView_; }
    void setScreenView(const ScreenView& v) { screenView_ = v; }
    // Draw key used for "topmost": larger draws later.
    struct DrawKey { int layer; int order; int64_t treeIndex; auto operator<=>(const DrawKey&) const = default; };
    DrawKey drawKey(const SceneObject& obj) const;
    // The same with the object's pre-order index already known (a walk over every object).
    DrawKey drawKey(const SceneObject& obj, int64_t treeIndex) const;

    // --- the frame
    void step();                          // one frame with the clock's duration (1/60 without a clock)
    void step(double seconds);            // one frame of the given duration
    // A suspended world is like an application sent to the background by a full-screen ad:
    // frames still deliver service events, buttons and drawing, but game time stands still,
    // no timed sequence resumes, and only objects that run while suspended get their calls.
    void setSuspended(bool s) { suspended_ = s; }
    bool suspended() const { return suspended_; }

    detail::Scheduler& scheduler() { return *scheduler_; }

private:
    ScreenView screenView_;
    friend class SceneObject;
    friend class Component;
    void wake(SceneObject& obj);          // awake + onEnable for what became active
    void sleep(SceneObject& obj);         // onDisable for what became inactive
    void activeChanged(SceneObject& obj, bool wasActiveInHierarchy);
    void componentAdded(Component& c);
    void componentEnabledChanged(Component& c, bool wasActiveAndEnabled);
    void removeDestroyed();
    void doLoad(const std::string& name);
    void uiPhase();
    void removeObject(SceneObject& obj);
    void destroyComponents(SceneObject& obj);
    std::vector<std::shared_ptr<SceneObject>>& siblingsOf(SceneObject& obj);
    // The tree changed (an object created, removed, moved, shown or hidden, a component
    // added): the next frame collects its components again.
    void treeChanged() {
        frameCallsStale_ = true;
        ++treeVersion_;
    }
    // The components a frame may call, in scene order. Plain pointers: nothing is freed inside a
    // frame (removal waits for the frame's end, frames do not nest), and any removal marks the
    // lists stale, so every component of current lists lives through the frame.
    struct FrameCalls {
        std::vector<Component*> starts;    // those with their own start() or update()
        std::vector<Component*> updates;   // those with their own update()
    };
    void refreshFrameCalls();   // makes the lists again if the tree changed

    Devices devices_;
    EstimatedFontMetrics estimatedFonts_;
    Time time_;
    Input input_;
    Random random_;
    Resources resources_;
    SoundBank sounds_;
    Audio audio_;
    App app_;
    Services services_;
    EventQueue events_;
    std::unique_ptr<detail::Scheduler> scheduler_;

    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::map<std::string, SceneBuilder> scenes_;
    std::vector<std::string> sceneOrder_;
    std::string firstScene_;
    std::string activeScene_;
    std::string pendingLoad_;
    bool loadRequested_ = false;
    bool inFrame_ = false;
    bool suspended_ = false;
    int building_ = 0;                    // >0 while a scene or clone is built: wakes wait
    std::vector<ObjectRef> pendingWake_;
    bool destroyRequested_ = false;
    // The components a frame may call (those with their own start or update) in scene order,
    // as a walk of the tree would find them; kept between frames while the tree is unchanged.
    FrameCalls frameCalls_;
    bool frameCallsStale_ = true;
    bool callsAllStarted_ = false;   // every component of frameCalls_ has started
    // Counts the changes that can alter what a walk of the tree finds: objects created, removed,
    // moved, shown, hidden or marked for destruction, components added, enabled or disabled.
    uint64_t treeVersion_ = 0;
    mutable Camera* mainCamera_ = nullptr;   // found at cameraFoundAt_; removals count as changes
    mutable uint64_t cameraFoundAt_ = ~uint64_t{0};

    // UI press tracking
    ObjectRef pressedButton_;
    ObjectRef draggedBar_;
    ObjectRef focusedField_;
};

namespace detail {
// Pre-order below `o` (not `o` itself). Children are read by index as the walk reaches them, so
// children that fn creates under an object not yet left are visited too. Hidden children and
// leaves cost no call of their own: most of a scene's objects are one or the other.
template <class Fn>
void visitChildren(SceneObject& o, Fn& fn, bool includeInactive) {
    for (size_t i = 0; i < o.childCount(); ++i) {
        SceneObject& c = *o.child(i);
        if (!includeInactive && !c.activeSelf()) continue;
        fn(c);
        if (c.childCount() > 0) visitChildren(c, fn, includeInactive);
    }
}

// Pre-order from `o`.
template <class Fn>
void visitFrom(SceneObject& o, Fn& fn, bool includeInactive) {
    if (!includeInactive && !o.activeSelf()) return;
    fn(o);
    visitChildren(o, fn, includeInactive);
}
}  // namespace detail

template <class Fn>
void World::visitObjects(Fn&& fn, bool includeInactive) const {
    for (size_t i = 0; i < roots_.size(); ++i) detail::visitFrom(*roots_[i], fn, includeInactive);
}

template <class T>
T* World::findComponent(bool includeInactive) const {
    T* found = nullptr;
    visitObjects([&](SceneObject& o) {
        if (!found && !o.pendingDestroy() && (includeInactive || o.activeInHierarchy())) found = o.getComponent<T>();
    });
    return found;
}

}  // namespace plat
