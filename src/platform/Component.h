#pragma once
// Components: behaviour attached to a scene object. Derive from plat::Component, put
// PLAT_COMPONENT(ClassName) in the class body (it supplies clone() and typeName()), and
// override the lifecycle calls you need.
//
// Lifecycle (see docs/engine.md):
//   awake()     once, when the object is first active in the hierarchy (after the whole scene or
//               clone is built, so lookups of other objects work);
//   onEnable()  each time the component becomes enabled and its object active in the hierarchy;
//   start()     once, before the first update(), at the start-of-frame phase;
//   update()    every frame while enabled and active in the hierarchy;
//   onDisable() each time it stops being so; onDestroy() when its object is removed.
#include "platform/Sequence.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace plat {

class SceneObject;
class World;
class Component;
class ObjectRef;
class Wiring;

// Handle to a component; reads as gone once its object has been destroyed.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComponentRef(U* c);
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComponentRef(const ComponentRef<U>& o) : p_(o.p_), raw_(o.raw_) {}

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() {
        p_.reset();
        raw_ = nullptr;
    }
    const std::weak_ptr<Component>& weak() const { return p_; }
    bool operator==(const ComponentRef& o) const { return get() == o.get(); }

private:
    template <class>
    friend class ComponentRef;
    std::weak_ptr<Component> p_;
    Component* raw_ = nullptr;   // what p_ points at, read only while p_ is not expired
};

// Passed to remapReferences() after a clone: maps every object and component of the
// template to its copy. References that point outside the template stay as they are.
class CloneMap {
public:
    void remap(ObjectRef& ref) const;
    template <class T> void remap(ComponentRef<T>& ref) const;
    SceneObject* mapped(const SceneObject* original) const;     // nullptr when not in the template
    Component* mapped(const Component* original) const;

private:
    friend class World;
    std::map<const SceneObject*, SceneObject*> objects_;
    std::map<const Component*, Component*> components_;
};

// The engine's own kinds of component, as bits. Every object keeps the kinds of its components,
// so that asking an object without one for it (most objects, in the walks over the whole tree
// that find what a finger hits, the canvas an object is on or the main camera) is a test of a
// mask instead of a cast of each component. A class takes its kind with PLAT_ENGINE_KIND; its
// subclasses have it too. Each kind is taken by one class only, and no class of one kind derives
// from a class of another: so a component of a class's own kind is one of that class.
enum class EngineKind : uint32_t {
    Button = 1u << 0,
    Image = 1u << 1,
    InputField = 1u << 2,
    Bar = 1u << 3,
    Collider = 1u << 4,
    Canvas = 1u << 5,
    Camera = 1u << 6,
    Text = 1u << 7,
    Sprite = 1u << 8,
};

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // Copies carry the field values only: a copy is not attached, awake or started.
    Component(const Component& o) : std::enable_shared_from_this<Component>(), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // The application is about to end (the window closed, a quit confirmed, a signal asking the
    // program to end, the end of a headless script): the last chance to keep what changed.
    virtual void onApplicationQuit() {}

    // A deep copy of the field values (PLAT_COMPONENT writes it with the copy constructor).
    virtual std::unique_ptr<Component> clone() const = 0;
    // After a clone: point references into the template at the copy's own parts.
    virtual void remapReferences(const CloneMap&) {}
    // Names every handle this component needs (platform/Wiring.h); checked before start().
    virtual void listHandles(Wiring&) const {}
    // Logs once each listed handle that is gone, naming the component and the handle; true when
    // every one is alive.
    bool checkWiring() const;
    virtual const char* typeName() const = 0;
    // Whether the class has its own start() / update(): the frame calls only those that do
    // (PLAT_COMPONENT answers from the class; a hand-written component is called always).
    virtual bool hasOwnStart() const { return true; }
    virtual bool hasOwnUpdate() const { return true; }
    // The same, asked once when the component is attached (frames ask it of every component
    // whenever the tree changed).
    bool framesStart() const { return framesStart_; }
    bool framesUpdate() const { return framesUpdate_; }
    // The EngineKind bits of the class (PLAT_ENGINE_KIND); 0 for the game's own components.
    virtual uint32_t engineKinds() const { return 0; }

    SceneObject& object() const { return *object_; }
    World& world() const;
    bool attached() const { return object_ != nullptr; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- timed sequences (owned by this component, whichever object's operation they run)
    // Runs the first step inside this call. Stopping a finished or unknown handle does nothing.
    SequenceHandle startSequence(Sequence seq, std::string name = {});
    void stopSequence(SequenceHandle handle);
    void stopSequences(std::string_view name);
    void stopAllSequences();
    bool sequenceRunning(SequenceHandle handle) const;
    size_t runningSequenceCount() const;

private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;   // onEnable delivered and not yet matched by onDisable
    uint32_t kinds_ = 0;             // engineKinds(), from attach on
    bool framesStart_ = false;       // hasOwnStart(), from attach on
    bool framesUpdate_ = false;      // hasOwnUpdate(), from attach on
};

template <class T>
template <class U, class>
ComponentRef<T>::ComponentRef(U* c) {
    if (c && static_cast<Component*>(c)->attached()) {
        p_ = static_cast<Component*>(c)->weak_from_this();
        raw_ = static_cast<Component*>(c);
    }
}

template <class T>
T* ComponentRef<T>::get() const {
    // Only ever made from a T (or from a ref or a clone's mapped component of one: remap checks
    // the type), so the component is a T and the cast needs no run-time look. Frames read many
    // handles; a dynamic_cast on each was a tenth of a frame. The object holds the owning
    // pointer, so a component the count shows alive stays so for the frame: no lock of the
    // count (two atomic operations a read).
    return p_.expired() ? nullptr : static_cast<T*>(raw_);
}

template <class T>
void CloneMap::remap(ComponentRef<T>& ref) const {
    if (T* t = ref.get())
        if (Component* m = mapped(static_cast<const Component*>(t))) ref = ComponentRef<T>(dynamic_cast<T*>(m));
}

// Handle to a component through an interface of its own that is not a component (a listener a
// lower folder declares and a component above implements). Reads as gone with the component.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    // `c` is a component that implements I.
    template <class C, class = std::enable_if_t<std::is_base_of_v<Component, C> && std::is_convertible_v<C*, I*>>>
    InterfaceRef(C* c) : ref_(static_cast<Component*>(c)) {
        if (ref_.alive()) raw_ = c;
    }
    template <class C, class = std::enable_if_t<std::is_base_of_v<Component, C> && std::is_convertible_v<C*, I*>>>
    InterfaceRef(const ComponentRef<C>& c) : InterfaceRef(c.get()) {}

    I* get() const { return ref_.weak().expired() ? nullptr : raw_; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::weak_ptr<Component>& weak() const { return ref_.weak(); }
    // After a clone: points at the copy when the component was part of the template.
    void remap(const CloneMap& m) {
        if (Component* c = ref_.get())
            if (Component* copy = m.mapped(c)) {
                ref_ = ComponentRef<Component>(copy);
                raw_ = dynamic_cast<I*>(copy);
            }
    }

private:
    ComponentRef<Component> ref_;
    I* raw_ = nullptr;
};

}  // namespace plat

// Put inside every concrete component class body.
#define PLAT_COMPONENT(ClassName)                                                          \
public:                                                                                    \
    std::unique_ptr<::plat::Component> clone() const override {                            \
        return std::make_unique<ClassName>(*this);                                         \
    }                                                                                      \
    const char* typeName() const override { return #ClassName; }                           \
    /* A subclass without the macro of its own may have calls this class lacks. */        \
    bool hasOwnStart() const override {                                                    \
        return typeid(*this) != typeid(ClassName) ||                                       \
               !std::is_same_v<decltype(&ClassName::start), void (::plat::Component::*)()>; \
    }                                                                                      \
    bool hasOwnUpdate() const override {                                                   \
        return typeid(*this) != typeid(ClassName) ||                                       \
               !std::is_same_v<decltype(&ClassName::update), void (::plat::Component::*)()>; \
    }                                                                                      \
                                                                                           \
private:

// Whether T took its kind itself (rather than inheriting it): then a component of T's kind is a T.
template <class T>
inline constexpr bool kTakesEngineKind = std::is_same_v<decltype(&T::engineKinds), uint32_t (T::*)() const>;

// Put inside the body of an engine component class that objects are searched for by kind.
#define PLAT_ENGINE_KIND(Kind)                                                             \
public:                                                                                    \
    static constexpr uint32_t kEngineKind = static_cast<uint32_t>(::plat::EngineKind::Kind); \
    uint32_t engineKinds() const override { return kEngineKind; }                          \
                                                                                           \
private:
