/*
 * Owns the tree of scene objects and drives it one frame at a time: scene loads, object creation
 * and destruction, component callbacks, picking, draw order and pointer or text input. A frame in
 * step() sets the time, takes events and input, runs starts and then updates, resumes scheduled
 * work, removes destroyed objects, performs a requested scene load and finally draws. Destruction
 * and loads asked for inside a frame only leave a mark, because the running calls still hold raw
 * pointers into the tree. While building_ is above zero, awake and onEnable are held back until
 * the new subtree is complete. treeVersion_ tells cached answers, such as the main camera, that
 * the tree has changed.
 */
#include "platform/World.h"

#include "platform/Bar.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <cmath>

namespace plat {

namespace {
// Every component of the subtree (pre-order), as weak handles so calls into one can't
// leave the walk holding a dead pointer.
void collect(SceneObject& o, std::vector<std::weak_ptr<Component>>& out, bool activeOnly) {
    // With activeOnly an inactive object hides its whole subtree, so its children are not even
    // looked at.
    if (activeOnly && !o.activeSelf()) return;
    for (const auto& c : o.components()) out.push_back(c);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out, activeOnly);
}

// The components of the shown subtrees that a frame calls, in scene order.
void collectFrameCalls(SceneObject& o, std::vector<Component*>& starts, std::vector<Component*>& updates) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components()) {
        // An updating component is listed under starts as well, because step() calls update() only
        // once started_ is set, and only the starts pass sets it.
        if (c->framesUpdate()) updates.push_back(c.get());
        if (c->framesUpdate() || c->framesStart()) starts.push_back(c.get());
    }
    for (size_t i = 0; i < o.childCount(); ++i) collectFrameCalls(*o.child(i), starts, updates);
}

// The top-most objects marked for destruction at or below `o`.
void collectMarkedTops(SceneObject& o, std::vector<ObjectRef>& tops) {
    // The descent stops at the first marked object: destroy() marked its descendants too, and they
    // leave together with it.
    if (o.pendingDestroy()) {
        tops.emplace_back(o);
        return;
    }
    for (size_t i = 0; i < o.childCount(); ++i) collectMarkedTops(*o.child(i), tops);
}
}  // namespace

// Builds the flat lists that step() calls, so that a frame over an unchanged tree needs no walk.
// They hold raw pointers and must therefore be made only between frames, before the calls begin. A
// new list may hold components that never started, so callsAllStarted_ falls back to false and the
// starts pass runs again.
void World::refreshFrameCalls() {
    if (!frameCallsStale_) return;
    frameCallsStale_ = false;
    callsAllStarted_ = false;
    frameCalls_.starts.clear();
    frameCalls_.updates.clear();
    for (size_t i = 0; i < roots_.size(); ++i) collectFrameCalls(*roots_[i], frameCalls_.starts, frameCalls_.updates);
}

World::World()
    : resources_(Resources::defaultAssetsDir()),
      sounds_(Resources::defaultAssetsDir()),
      audio_(*this),
      scheduler_(std::make_unique<detail::Scheduler>(time_)) {}

World::~World() {
    // The scheduler is emptied first, while the objects its work may refer to still exist.
    scheduler_->clear();
    // Objects go without callbacks: the world itself is ending.
    roots_.clear();
}

void World::setDevices(const Devices& d) {
    devices_ = d;
    app_.setVibration(d.vibration);
}

const FontMetrics& World::fonts() const { return devices_.fonts ? *devices_.fonts : estimatedFonts_; }

void World::setAssetsDir(const std::string& dir) {
    resources_.setAssetsDir(dir);
    sounds_.setAssetsDir(dir);
}

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, SceneBuilder builder) {
    // A name registered again gets the new builder but keeps its first place in the order:
    // registering a, b, a leaves the order a, b. The first name ever registered becomes the first
    // scene.
    if (!scenes_.count(name)) sceneOrder_.push_back(name);
    scenes_[name] = std::move(builder);
    if (firstScene_.empty()) firstScene_ = name;
}

bool World::hasScene(const std::string& name) const { return scenes_.count(name) != 0; }

// Only notes the request; step() carries it out at its end. Of several requests in one frame the
// last wins, and an unknown name is reported only when the load is tried.
void World::loadScene(const std::string& name) {
    pendingLoad_ = name;
    loadRequested_ = true;
}

bool World::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        logError("no scene named " + name);
        return false;
    }
    if (inFrame_) {
        // Objects that running code still uses must live to the end of the frame.
        logWarning("loadSceneNow inside a frame: " + name + " loads at the end of the frame");
        // The result is true here although the scene is not loaded yet, so a caller must not look
        // for the new scene's objects right after the call.
        loadScene(name);
        return true;
    }
    doLoad(name);
    return true;
}

// Replaces the scene in a fixed order: the old roots go with their callbacks, the input handles
// are dropped, the builder runs, and only then are the new objects woken. An unknown name leaves
// the present scene untouched.
void World::doLoad(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        logError("no scene named " + name);
        return;
    }
    // destroy() only marks, so roots_ does not change under this loop. Roots with keep_ set stay
    // for the next scene.
    for (auto& r : roots_)
        if (!r->keep_) destroy(ObjectRef(r));
    removeDestroyed();
    pressedButton_.reset();
    draggedBar_.reset();
    focusedField_.reset();
    activeScene_ = name;
    SceneBuilder builder = it->second;   // a builder may register scenes
    // Holds back awake and onEnable while the builder works, so that awake finds the whole scene
    // in place and not a half-built one.
    ++building_;
    builder(*this);
    --building_;
    // The size is read again on each round because awake may create further roots. Kept objects
    // pass through here too, but their awoken_ and enabledNotified_ flags prevent a second call.
    for (size_t i = 0; i < roots_.size(); ++i) wake(*roots_[i]);
    // Duplicates of long-lived objects destroy themselves in awake: gone before any start.
    removeDestroyed();
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    // The list the object is pushed into, its parent's children or the roots, holds the owning
    // pointer; the returned reference is only borrowed.
    auto obj = std::shared_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    obj->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(obj);
    treeChanged();
    return *obj;
}

std::vector<std::shared_ptr<SceneObject>>& World::siblingsOf(SceneObject& obj) {
    return obj.parent_ ? obj.parent_->children_ : roots_;
}

void World::forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const {
    // The copied pointers also keep the roots alive until the walk ends.
    const auto roots = roots_;   // fn may create objects, or move a root under another
    for (const auto& r : roots) detail::visitFrom(*r, fn, includeInactive);
}

void World::notifyApplicationQuit() {
    forEachObject([](SceneObject& o) {
        if (o.pendingDestroy()) return;
        const auto components = o.components();   // a handler may add or remove components
        for (const auto& c : components)
            if (c) c->onApplicationQuit();
    });
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

// Resolves a path such as "A/B/C": an object named A at any depth is tried, and "B/C" is looked up
// below it. If that A has no such child the walk goes on to the next A. The first target active in
// the hierarchy wins over hidden ones met earlier; a hidden one is returned only when no active
// one exists.
SceneObject* World::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    SceneObject* hidden = nullptr;
    SceneObject* found = nullptr;
    visitObjects([&](SceneObject& o) {
        // The walk cannot be broken off, so once something is found the remaining visits return at
        // once.
        if (found || o.pendingDestroy() || o.name() != first) return;
        SceneObject* target = rest.empty() ? &o : o.child(rest);
        if (!target || target->pendingDestroy()) return;
        if (target->activeInHierarchy()) found = target;
        else if (!hidden) hidden = target;
    });
    return found ? found : hidden;
}

// Prefers an active object to a hidden one in the same way as find().
SceneObject* World::findWithTag(std::string_view tag) const {
    SceneObject* hidden = nullptr;
    SceneObject* found = nullptr;
    visitObjects([&](SceneObject& o) {
        if (found || o.pendingDestroy() || o.tag() != tag) return;
        if (o.activeInHierarchy()) found = &o;
        else if (!hidden) hidden = &o;
    });
    return found ? found : hidden;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    visitObjects([&](SceneObject& o) {
        if (!o.pendingDestroy() && o.tag() == tag && (includeInactive || o.activeInHierarchy())) out.push_back(&o);
    });
    return out;
}


// Copies a subtree in three steps: objects and components are cloned while map records original
// and copy, the clones' references are remapped, and then the copy is woken. A null parent makes
// the copy a root. Returns nullptr when the template is gone.
SceneObject* World::instantiate(ObjectRef templ, ObjectRef parent) {
    SceneObject* src = templ.get();
    if (!src) {
        logError("instantiate: the template is gone");
        return nullptr;
    }
    SceneObject* dstParent = parent.get();
    CloneMap map;
    ++building_;
    // Recursive copy; components are attached while building_ holds their wake-up back.
    std::function<SceneObject&(const SceneObject&, SceneObject*)> copy = [&](const SceneObject& s,
                                                                             SceneObject* p) -> SceneObject& {
        SceneObject& d = createObject(s.name_, p);
        d.tag_ = s.tag_;
        d.active_ = s.active_;
        d.localPos_ = s.localPos_;
        d.localScale_ = s.localScale_;
        d.displayScale_ = s.displayScale_;
        d.localRotDeg_ = s.localRotDeg_;
        d.size_ = s.size_;
        d.alpha_ = s.alpha_;
        d.alphaGroup_ = s.alphaGroup_;
        d.drawOrder_ = s.drawOrder_;
        d.hasDrawOrder_ = s.hasDrawOrder_;
        // keep_ and pendingDestroy_ are not carried over, so a copy of a kept object is not kept
        // by that alone.
        map.objects_[&s] = &d;
        for (const auto& c : s.components_) {
            std::shared_ptr<Component> cc(c->clone());
            map.components_[c.get()] = cc.get();
            d.attach(std::move(cc));
        }
        const size_t n = s.children_.size();
        for (size_t i = 0; i < n; ++i) copy(*s.children_[i], &d);
        return d;
    };
    SceneObject& root = copy(*src, dstParent);
    // This has to wait until the whole subtree is copied: a component may refer to an object or
    // component that comes later in the walk and would not be in the map yet.
    for (auto& [orig, cl] : map.components_) {
        (void)orig;
        cl->remapReferences(map);
    }
    --building_;
    // Inside a scene builder or another instantiate() the count is still above zero, and the outer
    // caller wakes the finished tree instead.
    if (building_ == 0) wake(root);
    return &root;
}

// Marks the object and its descendants but leaves them in the tree, so references held by running
// code stay valid until removeDestroyed(). A null or already marked object is ignored. The new
// treeVersion_ makes mainCamera() search again.
void World::destroy(ObjectRef ref) {
    SceneObject* o = ref.get();
    if (!o || o->pendingDestroy_) return;
    std::function<void(SceneObject&)> mark = [&](SceneObject& x) {
        x.pendingDestroy_ = true;
        for (auto& c : x.children_) mark(*c);
    };
    mark(*o);
    destroyRequested_ = true;
    ++treeVersion_;
}

void World::keepAcrossLoads(ObjectRef ref) {
    SceneObject* o = ref.get();
    if (!o) return;
    // doLoad() looks at keep_ on roots only, so a child has to become a root or it would go with
    // its parent.
    if (o->parent_) o->setParent(nullptr);
    o->keep_ = true;
}

void World::removeDestroyed() {
    // onDisable and onDestroy may destroy further objects. The flag is cleared before the work, so
    // such a request sets it again and brings another round.
    while (destroyRequested_) {
        destroyRequested_ = false;
        // The top-most marked objects: their subtrees go with them.
        std::vector<ObjectRef> tops;
        for (size_t i = 0; i < roots_.size(); ++i) collectMarkedTops(*roots_[i], tops);
        // Callbacks run for all tops before any object is taken out, so a handler can still reach
        // the other objects of the batch. The handles are resolved anew each time because an
        // earlier callback may have ended one.
        for (auto& t : tops)
            if (SceneObject* o = t.get()) destroyComponents(*o);
        scheduler_->reap();
        for (auto& t : tops)
            if (SceneObject* o = t.get()) removeObject(*o);
    }
}

// Two passes: the whole subtree gets its onDisable before the first onDestroy, so no component is
// torn down while a sibling is still enabled. Clearing enabledNotified_ before the call prevents a
// second onDisable if the handler causes one.
void World::destroyComponents(SceneObject& obj) {
    std::vector<std::weak_ptr<Component>> comps;
    collect(obj, comps, false);
    for (auto& w : comps)
        if (auto c = w.lock()) {
            if (c->enabledNotified_) {
                c->enabledNotified_ = false;
                c->onDisable();
            }
        }
    for (auto& w : comps)
        if (auto c = w.lock()) {
            scheduler_->stopOwner(c.get());
            // A component that never woke, for instance on an object that stayed inactive, gets no
            // onDestroy to match.
            if (c->awoken_) c->onDestroy();
        }
}

void World::removeObject(SceneObject& obj) {
    // The list may hold the last owning pointer, so without this one the object could be freed by
    // the erase, before parent_ is written.
    auto keepAlive = obj.shared_from_this();
    auto& sibs = siblingsOf(obj);
    sibs.erase(std::remove(sibs.begin(), sibs.end(), keepAlive), sibs.end());
    obj.parent_ = nullptr;
    treeChanged();
}

// ---------------------------------------------------------------- lifecycle

void World::wake(SceneObject& obj) {
    // Brings a subtree to life: awake once per component, then onEnable if it is enabled. Calling
    // it again is harmless, as awoken_ and enabledNotified_ record what has been done. During a
    // build it does nothing; whoever ends the build calls it.
    if (building_ > 0 || !obj.activeInHierarchy()) return;
    std::vector<std::weak_ptr<Component>> comps;
    collect(obj, comps, true);
    for (auto& w : comps) {
        auto c = w.lock();
        // An earlier callback in this loop may have removed the component or switched its object
        // off, so both are tested again for each one.
        if (!c || !c->object_ || !c->object_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // Tested after awake, which may have disabled the component or hidden its object.
        if (c->enabled_ && !c->enabledNotified_ && c->object_->activeInHierarchy()) {
            c->enabledNotified_ = true;
            c->onEnable();
        }
    }
}

void World::sleep(SceneObject& obj) {
    std::vector<std::weak_ptr<Component>> comps;
    // The object has just become inactive, so a walk over active objects only would find nothing.
    collect(obj, comps, false);
    for (auto& w : comps) {
        auto c = w.lock();
        if (c && c->enabledNotified_ && !c->isActiveAndEnabled()) {
            c->enabledNotified_ = false;
            c->onDisable();
        }
    }
}

void World::activeChanged(SceneObject& obj, bool was) {
    // Compares the state in the hierarchy and not the object's own switch: a child switched on
    // under a hidden parent has was and now both false, and nothing is called until the parent is
    // shown.
    const bool now = obj.activeInHierarchy();
    if (!was && now) wake(obj);
    else if (was && !now) sleep(obj);
}

void World::componentAdded(Component& c) {
    // While building, the component waits for the wake() that follows. On an inactive object it
    // waits likewise, until the object is shown.
    if (building_ > 0) return;
    if (c.object_->activeInHierarchy()) {
        c.awoken_ = true;
        c.awake();
        // object_ is tested again because awake may have removed the component from its object.
        if (c.enabled_ && c.object_ && c.object_->activeInHierarchy() && !c.enabledNotified_) {
            c.enabledNotified_ = true;
            c.onEnable();
        }
    }
}

void World::componentEnabledChanged(Component& c, bool was) {
    // Counted even during a build, since enabling or disabling a camera can change what
    // mainCamera() should return.
    ++treeVersion_;
    if (building_ > 0) return;
    const bool now = c.isActiveAndEnabled();
    // A component that has not woken yet is left out: wake() gives it awake first and onEnable
    // after.
    if (!was && now && c.awoken_ && !c.enabledNotified_) {
        c.enabledNotified_ = true;
        c.onEnable();
    } else if (was && !now && c.enabledNotified_) {
        c.enabledNotified_ = false;
        c.onDisable();
    }
}

// ---------------------------------------------------------------- camera and hits

Camera* World::mainCamera() const {
    // Screen positions of world objects ask for it again and again (a press, a bar, a box): the
    // walk runs again only after a change that can make another camera the first one.
    if (cameraFoundAt_ != treeVersion_) {
        Camera* cam = nullptr;
        visitObjects([&](SceneObject& o) {
            if (!cam && !o.pendingDestroy())
                if (auto* c = o.getComponent<Camera>(); c && c->enabled()) cam = c;
        }, /*includeInactive=*/false);
        // A null result is remembered too, so a world without a camera does not walk the tree on
        // each question.
        mainCamera_ = cam;
        cameraFoundAt_ = treeVersion_;
    }
    return mainCamera_;
}

Vec2 World::screenToWorld(Vec2 screen) const {
    if (Camera* c = mainCamera()) return c->screenToWorld(screen);
    // Without a camera a fixed view at the origin is used. worldToScreen() passes the same
    // arguments, so the two conversions stay a matching pair.
    return Camera::screenToWorld(screen, {0, 0}, 10.f);
}

Vec2 World::worldToScreen(Vec2 world) const {
    if (Camera* c = mainCamera()) return c->worldToScreen(world);
    return Camera::worldToScreen(world, {0, 0}, 10.f);
}

// Screen points count from the top left with y down, canvas points from the middle with y up:
// screen (0, 0) becomes (-kReferenceWidth / 2, kReferenceHeight / 2).
Vec2 World::screenToCanvas(Vec2 s) { return {s.x - kReferenceWidth / 2, kReferenceHeight / 2 - s.y}; }
Vec2 World::canvasToScreen(Vec2 c) { return {c.x + kReferenceWidth / 2, kReferenceHeight / 2 - c.y}; }

namespace {
int canvasLayer(const SceneObject& o) {
    // The nearest canvas decides, the object itself included. Sorting order 5 gives layer 1005 and
    // -5 gives 995, both above world objects at 0.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) return 1000 + c->sortingOrder;
    return 0;
}
}  // namespace

World::DrawKey World::drawKey(const SceneObject& obj, int64_t treeIndex) const {
    return DrawKey{canvasLayer(obj), obj.drawingOrder(), treeIndex};
}

World::DrawKey World::drawKey(const SceneObject& obj) const {
    // Walks the whole tree to find the object's index, which stays -1 if the walk does not reach
    // it. Code that handles many objects counts along in its own walk and avoids this cost per
    // object.
    int64_t index = 0, found = -1;
    visitObjects([&](SceneObject& o) {
        if (&o == &obj) found = index;
        ++index;
    });
    return DrawKey{canvasLayer(obj), obj.drawingOrder(), found};
}

std::vector<Hit> World::pointQueryAll(Vec2 p) const {
    std::vector<std::pair<DrawKey, Hit>> hits;
    int64_t index = 0;
    visitObjects([&](SceneObject& o) {
        // Counted before the early return, so that the index follows the place in the walk and not
        // the number of candidates.
        const int64_t myIndex = index++;
        if (o.pendingDestroy() || !o.mayHaveKinds(Collider::kEngineKind)) return;   // inactive subtrees are not walked
        for (const auto& c : o.components()) {
            auto* col = dynamic_cast<Collider*>(c.get());
            if (!col || !col->enabled() || !col->contains(p)) continue;
            hits.push_back({DrawKey{canvasLayer(o), o.drawingOrder(), myIndex}, Hit{ObjectRef(o), ComponentRef<Collider>(col), o.tag()}});
        }
    }, false);
    // Highest key first, so the topmost hit leads. Two colliders of one object share a key, and
    // the stable sort keeps them in component order.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    std::vector<Hit> out;
    for (auto& h : hits) out.push_back(std::move(h.second));
    return out;
}

std::vector<SceneObject*> World::drawList() const {
    std::vector<std::pair<DrawKey, SceneObject*>> items;
    int64_t index = 0;
    visitObjects([&](SceneObject& o) {
        const int64_t my = index++;
        if (!o.pendingDestroy() && o.activeInHierarchy()) items.push_back({DrawKey{canvasLayer(o), o.drawingOrder(), my}, &o});
    }, false);
    // Ascending keys give back to front order, the reverse of pointQueryAll().
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SceneObject*> out;
    out.reserve(items.size());
    for (auto& [k, o] : items) out.push_back(o);
    return out;
}

std::vector<World::DrawStep> World::drawSteps() const {
    // Each fading group collects its own members; the screen is the block of the null group.
    struct Entry {
        DrawKey key;
        SceneObject* object;
        bool layer;   // the entry stands for the layer of this group
    };
    // For a fading group G on the screen with a child C, the null block gets a layer entry for G
    // and the block of G gets G and C. The steps come out as BeginLayer G, Object G, Object C,
    // EndLayer G.
    std::unordered_map<const SceneObject*, std::vector<Entry>> blocks;
    int64_t index = 0;
    visitObjects([&](SceneObject& o) {
        const int64_t my = index++;
        if (o.pendingDestroy() || !o.activeInHierarchy()) return;
        const DrawKey key{canvasLayer(o), o.drawingOrder(), my};
        const SceneObject* group = o.fadingGroup();
        if (group == &o) {
            // The group's layer goes into the block it is drawn in; the group itself is drawn
            // inside its layer.
            const SceneObject* outer = o.parent() ? o.parent()->fadingGroup() : nullptr;
            blocks[outer].push_back({key, &o, true});
        }
        blocks[group].push_back({key, &o, false});
    }, false);
    std::vector<DrawStep> out;
    // Writes out one block in key order and calls itself at a layer entry, so the steps of a
    // nested group stand between its begin and end.
    std::function<void(const SceneObject*)> emit = [&](const SceneObject* group) {
        auto it = blocks.find(group);
        if (it == blocks.end()) return;
        std::vector<Entry> entries = std::move(it->second);
        // The layer and the group's own drawing share a key: the layer entry stands in the outer
        // block, the drawing in the inner one, so they never meet in one sort.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        for (const Entry& e : entries) {
            if (e.layer) {
                // The layer is blended at the group's alpha times its ancestors' in the outer layer.
                const SceneObject* p = e.object->parent();
                const float a = e.object->alpha() * (p ? p->alphaInLayer() : 1.f);
                out.push_back({DrawStep::Kind::BeginLayer, e.object, a});
                emit(e.object);
                out.push_back({DrawStep::Kind::EndLayer, e.object, a});
            } else {
                out.push_back({DrawStep::Kind::Object, e.object, e.object->alphaInLayer()});
            }
        }
    };
    emit(nullptr);
    return out;
}

std::optional<Hit> World::pointQuery(Vec2 p) const {
    auto all = pointQueryAll(p);
    if (all.empty()) return std::nullopt;
    return all.front();
}

// ---------------------------------------------------------------- user-interface input

namespace {
// The screen-space box of an object's widget (reference pixels, y down).
Rect screenBox(const World& w, const SceneObject& o) {
    const Vec2 scale = o.worldScale();
    // A mirrored object has a negative scale; the box still needs a positive size, so size 100 at
    // scale -2 gives 200.
    const Vec2 size{std::fabs(o.size().x * scale.x), std::fabs(o.size().y * scale.y)};
    if (o.onCanvas()) return Rect{World::canvasToScreen(o.worldPosition()), size};
    const Vec2 s = w.worldToScreen(o.worldPosition());
    Camera* cam = w.mainCamera();
    const float ppu = cam ? cam->pixelsPerUnit() : kPixelsPerUnit;
    // World units become pixels through the camera's factor, while a canvas size above is already
    // in reference pixels.
    return Rect{s, size * ppu};
}

constexpr uint32_t kUiKinds = Button::kEngineKind | Image::kEngineKind | InputField::kEngineKind | Bar::kEngineKind;

bool isUiTarget(const SceneObject& o) {
    // A cheap test by kind that spares most objects the component lookups.
    if (!o.mayHaveKinds(kUiKinds)) return false;
    if (auto* b = o.getComponent<Button>(); b && b->enabled()) return true;
    // An image that takes part in raycasts is a target even without a button, so it keeps a press
    // from reaching what lies beneath it.
    if (auto* i = o.getComponent<Image>(); i && i->enabled() && i->raycastTarget) return true;
    if (auto* f = o.getComponent<InputField>(); f && f->enabled()) return true;
    if (auto* bar = o.getComponent<Bar>(); bar && bar->enabled() && bar->interactable) return true;
    return false;
}
}  // namespace

// Topmost user-interface element under a screen point.
static SceneObject* uiTargetAt(const World& w, Vec2 screen) {
    SceneObject* best = nullptr;
    World::DrawKey bestKey{};
    int64_t index = 0;
    w.visitObjects([&](SceneObject& o) {
        const int64_t my = index++;
        // The walk skips inactive subtrees, so every object it reaches is active in the hierarchy.
        if (o.pendingDestroy() || !isUiTarget(o)) return;
        if (!screenBox(w, o).contains(screen)) return;
        World::DrawKey k{canvasLayer(o), o.drawingOrder(), my};
        // One pass keeps the greatest key, so the element drawn last, and thus on top, is chosen.
        if (!best || bestKey < k) { best = &o; bestKey = k; }
    }, false);
    return best;
}

template <class T>
static T* inSelfOrParents(SceneObject* o) {
    // Lets a press on a picture inside a button count for the button. A disabled component is
    // passed over and the search goes on upwards.
    for (; o; o = o->parent())
        if (auto* t = o->getComponent<T>(); t && t->enabled()) return t;
    return nullptr;
}

void World::uiPhase() {
    const InputState& in = input_.state();
    if (in.pointerDown) {
        SceneObject* target = uiTargetAt(*this, in.pointerScreen);
        Button* b = inSelfOrParents<Button>(target);
        // If the nearest enabled button is not interactable nothing is pressed; a button further
        // up does not take its place.
        pressedButton_ = (b && b->interactable) ? ObjectRef(b->object()) : ObjectRef();
        Bar* bar = target ? target->getComponent<Bar>() : nullptr;
        draggedBar_ = (bar && bar->interactable) ? ObjectRef(bar->object()) : ObjectRef();
        InputField* field = inSelfOrParents<InputField>(target);
        // A press outside the focused field, or on another one, ends its focus; a press on the
        // same field leaves it alone.
        if (SceneObject* old = focusedField_.get(); old && (!field || old != &field->object()))
            if (auto* f = old->getComponent<InputField>()) f->setFocused(false);
        focusedField_ = (field && field->interactable) ? ObjectRef(field->object()) : ObjectRef();
        if (field && field->interactable) field->setFocused(true);
    }
    // pointerDown counts as well, so the bar jumps to the pointer in the very frame of the press.
    if (SceneObject* bo = draggedBar_.get(); bo && (in.pointerHeld || in.pointerDown)) {
        if (auto* bar = bo->getComponent<Bar>(); bar && bo->activeInHierarchy()) {
            const Rect r = screenBox(*this, *bo);
            const float left = r.center.x - r.size.x / 2;
            // With the left edge at 100, a width of 400 and the pointer at 200, t is 0.25; a bar
            // from 0 to 10 then gets 2.5. Past the ends t stays at 0 or 1, and a box without width
            // gives 0 instead of a division by zero.
            const float t = r.size.x > 0 ? std::clamp((in.pointerScreen.x - left) / r.size.x, 0.f, 1.f) : 0.f;
            bar->setValue(bar->minValue() + t * (bar->maxValue() - bar->minValue()));
        }
    }
    if (in.pointerUp) {
        SceneObject* pressed = pressedButton_.get();
        // Cleared whether or not a click follows, and before click() runs, so the handler meets no
        // leftover press.
        pressedButton_.reset();
        draggedBar_.reset();
        if (pressed && !pressed->pendingDestroy() && pressed->activeInHierarchy()) {
            // A click needs the release over the same button as the press; sliding off before
            // letting go cancels it.
            Button* under = inSelfOrParents<Button>(uiTargetAt(*this, in.pointerScreen));
            if (under && &under->object() == pressed && under->interactable) under->click();
        }
    }
    if (SceneObject* fo = focusedField_.get()) {
        if (auto* f = fo->getComponent<InputField>(); f && fo->activeInHierarchy()) {
            // Backspaces go before the typed text whatever their order within the frame, and
            // submit comes last so that text from the same frame is still taken.
            if (in.backspaces > 0) f->erase(in.backspaces);
            if (!in.textTyped.empty()) f->type(in.textTyped);
            if (in.submit) { f->setFocused(false); focusedField_.reset(); }
        }
    }
}

// ---------------------------------------------------------------- the frame

void World::step() {
    // Without a clock device each frame lasts exactly 1/60 second, which makes runs repeatable.
    const double dt = devices_.clock ? devices_.clock->nextFrameSeconds(time_.targetFrameRate()) : 1.0 / 60.0;
    step(dt);
}

void World::step(double seconds) {
    if (inFrame_) {
        // The outer frame is still calling components that this one's removals would free.
        logOnce(LogLevel::Error, "world.nested-step", "World::step called inside a frame; the inner frame is skipped");
        return;
    }
    inFrame_ = true;
    // Read once, so that suspending or resuming from a callback takes effect with the next frame
    // and not halfway through this one.
    const bool suspended = suspended_;
    if (suspended)
        time_.beginSuspendedFrame(seconds);
    else
        time_.beginFrame(seconds);
    events_.drain();
    input_.set(devices_.input ? devices_.input->poll() : InputState{});
    uiPhase();

    // The frame's components as the tree was when it began: what the calls add, move or show
    // waits for the next frame (the lists are made again only here, between frames).
    refreshFrameCalls();
    const FrameCalls& calls = frameCalls_;
    // Every listed object was active in the hierarchy when the lists were made, and the lists
    // are made again after any change of the tree; so while the tree is unchanged since the
    // frame began, a listed object is still active and needs no walk up its parents.
    const uint64_t treeAtStart = treeVersion_;
    const auto runs = [&](const Component& c) {
        // Asked again right before each call, because an earlier call may have disabled the
        // component or destroyed its object.
        if (!c.enabled_ || c.object_->pendingDestroy_) return false;
        if (suspended && !c.object_->runsWhileSuspended()) return false;
        return treeVersion_ == treeAtStart || c.object_->activeInHierarchy();
    };
    if (!callsAllStarted_) {
        bool allStarted = true;
        for (Component* c : calls.starts) {
            if (c->started_) continue;
            if (runs(*c)) {
                // Set before the calls, so that start() already sees its component as started.
                c->started_ = true;
                c->checkWiring();
                c->start();
            } else {
                // A component that could not start now, for example a disabled one, keeps the pass
                // going in later frames until it can.
                allStarted = false;
            }
        }
        // Started stays started: until the lists are made again, none of them needs the pass.
        callsAllStarted_ = allStarted;
    }
    for (Component* c : calls.updates)
        if (c->started_ && runs(*c)) c->update();

    // Scheduled work stands still with game time while the world is suspended.
    if (!suspended) scheduler_->resumeDue();
    removeDestroyed();
    if (loadRequested_) {
        // Cleared before the load, so that a scene requested by the builder or an awake is kept
        // and loaded at the end of the next frame.
        loadRequested_ = false;
        doLoad(pendingLoad_);
    }
    // Reset only after the load, so loadSceneNow() called from a builder or awake is deferred too
    // and cannot start a load inside this one.
    inFrame_ = false;
    if (devices_.renderer) devices_.renderer->draw(*this);
}

}  // namespace plat
