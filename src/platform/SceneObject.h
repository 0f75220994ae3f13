#pragma once
// Scene objects: a named node of a scene tree owned by the World. Keep an ObjectRef,
// never a raw pointer across frames: the ref reads as gone once the object has been
// destroyed (destruction takes effect at the end of the frame).
#include "platform/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat {

class Component;
class SceneObject;
class World;
template <class T> class ComponentRef;

// Handle to a scene object. Empty or destroyed -> get() returns nullptr.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    explicit ObjectRef(const std::shared_ptr<SceneObject>& p) : p_(p), raw_(p.get()) {}
    ObjectRef(SceneObject* obj);            // null-safe; from a live object
    ObjectRef(SceneObject& obj);

    // nullptr once gone. The tree holds the owning pointer, so an object the handle's count
    // shows alive stays so for the frame; no lock of the count (two atomic operations a read,
    // and frames read many handles).
    SceneObject* get() const { return p_.expired() ? nullptr : raw_; }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() {
        p_.reset();
        raw_ = nullptr;
    }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }

private:
    std::weak_ptr<SceneObject> p_;
    SceneObject* raw_ = nullptr;   // what p_ points at, read only while p_ is not expired
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // --- identity
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    World& world() const { return *world_; }
    ObjectRef ref() { return ObjectRef(shared_from_this()); }
    // --- tree
    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const {           // nullptr when out of range
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    SceneObject* child(std::string_view name) const;   // first direct child of that name; "A/B" walks down
    // Moves the object under another parent (nullptr: becomes a root of its scene), keeping local values.
    void setParent(SceneObject* newParent);
    // Creates an empty child (active) at the end of the child list.
    SceneObject& createChild(std::string name);

    // --- active state
    void setActive(bool active);
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // True from world.destroy() until the object is removed at the end of the frame.
    bool pendingDestroy() const { return pendingDestroy_; }

    // --- transform (local values; world values are in the space of the root:
    // world units for world objects, reference pixels for objects under a Canvas)
    Vec2 localPosition() const { return localPos_; }
    void setLocalPosition(Vec2 p) { localPos_ = p; }
    Vec2 localScale() const { return localScale_; }
    void setLocalScale(Vec2 s) { localScale_ = s; }
    void setLocalScale(float s) { localScale_ = {s, s}; }
    float localRotation() const { return localRotDeg_; }   // degrees, counter-clockwise
    void setLocalRotation(float deg) { localRotDeg_ = deg; }
    Vec2 worldPosition() const;
    void setWorldPosition(Vec2 p);
    Vec2 worldScale() const;
    // A scale for the eye only, about the object's position: renderers draw the subtree with
    // it, while hits, boxes and world values ignore it (a pop, a squash, a pressed button must
    // not move what a finger hits). It multiplies with the press feedback of a held Button.
    Vec2 displayScale() const { return displayScale_; }
    void setDisplayScale(Vec2 s) { displayScale_ = s; }
    void setDisplayScale(float s) { displayScale_ = {s, s}; }
    // What renderers multiply the local scale by: the display scale and a held button's press.
    Vec2 drawnScale() const;
    float worldRotation() const;
    Vec2 localToWorld(Vec2 local) const;   // a point in this object's local space
    Vec2 worldToLocal(Vec2 world) const;

    // Box size (widgets: button hit box, image, text box, bar, input field), centred on the position,
    // in reference pixels for canvas objects. Multiplied by worldScale() when drawn and hit.
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    void setSize(float w, float h) { size_ = {w, h}; }

    // Group opacity 0..1, multiplied down the tree (the animator's alpha channel drives it).
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    // An alpha group fades its subtree as one picture: below full alpha the subtree is drawn
    // into a layer of its own at full strength, and the layer is then blended at the group's
    // alpha, so the parts it stacks do not show through one another (a can fading away must
    // not show its closed lid through the food). Its subtree keeps its place in the drawing
    // order at the group's own.
    bool alphaGroup() const { return alphaGroup_; }
    void setAlphaGroup(bool on) { alphaGroup_ = on; }
    // The group whose layer this object is drawn into (the nearest fading alpha group above it
    // or itself), or null when it is drawn straight onto the screen.
    const SceneObject* fadingGroup() const;
    // The alpha to draw this object with inside its layer (up to, not including, that group).
    float alphaInLayer() const;

    // Drawing order: higher draws on top and wins hits. Without an explicit order an object
    // uses its parent's; ties go to tree order (later in the tree draws on top).
    int drawingOrder() const;
    void setDrawingOrder(int order) { drawOrder_ = order; hasDrawOrder_ = true; }
    // True when an ancestor (or this object) carries a plat::Canvas.
    bool onCanvas() const;
    // Objects that keep running while the world is suspended (a full-screen ad over the game);
    // the flag applies to the whole subtree.
    void setRunsWhileSuspended(bool b) { runsWhileSuspended_ = b; }
    bool runsWhileSuspended() const;

    // --- components
    template <class T, class... Args> T& addComponent(Args&&... args);
    template <class T> T* getComponent() const;              // first of that kind, nullptr if none
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> ComponentRef<T> getComponentRef() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Whether a component of one of these EngineKind bits may be on the object: false means
    // none is (the bits of every component ever attached; components are never taken off).
    bool mayHaveKinds(uint32_t kinds) const { return (kinds_ & kinds) != 0; }

private:
    friend class World;
    friend class Component;
    SceneObject(World& w, std::string name);
    Component& attach(std::shared_ptr<Component> c);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    SceneObject* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec2 localPos_{};
    Vec2 localScale_{1.f, 1.f};
    Vec2 displayScale_{1.f, 1.f};
    float localRotDeg_ = 0.f;
    Vec2 size_{100.f, 100.f};
    float alpha_ = 1.f;
    bool alphaGroup_ = false;
    int drawOrder_ = 0;
    bool hasDrawOrder_ = false;
    bool active_ = true;
    bool pendingDestroy_ = false;
    bool keep_ = false;
    bool runsWhileSuspended_ = false;
    uint32_t kinds_ = 0;   // EngineKind bits of the components
};

}  // namespace plat

#include "platform/Component.h"

namespace plat {

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from plat::Component");
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
}

template <class T>
T* SceneObject::getComponent() const {
    if constexpr (requires { T::kEngineKind; }) {
        if (!mayHaveKinds(T::kEngineKind)) return nullptr;
        if constexpr (kTakesEngineKind<T>) {
            for (const auto& c : components_)
                if (c->kinds_ & T::kEngineKind) return static_cast<T*>(c.get());
            return nullptr;
        }
    }
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    if constexpr (requires { T::kEngineKind; })
        if (!mayHaveKinds(T::kEngineKind)) return out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (const auto& ch : children_)
        for (auto* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
ComponentRef<T> SceneObject::getComponentRef() const {
    return ComponentRef<T>(getComponent<T>());
}

// Shows or hides the object behind a pointer or handle; nothing happens when it is gone.
inline void setShown(SceneObject* obj, bool shown) {
    if (obj) obj->setActive(shown);
}
inline void setShown(const ObjectRef& obj, bool shown) { setShown(obj.get(), shown); }

}  // namespace plat
