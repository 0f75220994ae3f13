/*
 * Passes a component's requests on to the World and its scheduler through object_, and after a
 * clone turns pointers into the template into pointers to the copies. On a component without an
 * object the sequence calls do nothing and give an empty handle, false or 0. world() has no such
 * test and dereferences object_, so callers check it first.
 */
#include "platform/Component.h"

#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/SceneObject.h"
#include "platform/Wiring.h"
#include "platform/World.h"

namespace plat {

Component::~Component() = default;

bool Component::checkWiring() const {
    Wiring w;
    listHandles(w);
    for (const std::string& name : w.missing()) {
        const std::string what = std::string(typeName()) + ": handle " + name + " is missing";
        // The whole message is part of the key, so two components of one type that lack the same
        // handle share one warning.
        logOnce(LogLevel::Warning, "wiring:" + what, what);
    }
    return w.missing().empty();
}

World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    // Taken before enabled_ is written, because the old state can't be worked out afterwards and
    // the World is told it.
    const bool was = isActiveAndEnabled();
    enabled_ = e;
    if (object_) world().componentEnabledChanged(*this, was);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

SequenceHandle Component::startSequence(Sequence seq, std::string name) {
    if (!object_) return {};
    return world().scheduler().start(*this, std::move(seq), std::move(name));
}

void Component::stopSequence(SequenceHandle handle) {
    if (object_ && handle.valid()) world().scheduler().stop(handle);
}

void Component::stopSequences(std::string_view name) {
    if (object_) world().scheduler().stopNamed(this, name);
}

void Component::stopAllSequences() {
    if (object_) world().scheduler().stopOwner(this);
}

bool Component::sequenceRunning(SequenceHandle handle) const {
    return object_ && world().scheduler().running(handle);
}

size_t Component::runningSequenceCount() const { return object_ ? world().scheduler().countOwner(this) : 0; }

void CloneMap::remap(ObjectRef& ref) const {
    // When either lookup gives null, ref keeps its old value instead of being cleared.
    if (SceneObject* o = ref.get())
        if (SceneObject* m = mapped(o)) ref = ObjectRef(m);
}

SceneObject* CloneMap::mapped(const SceneObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? nullptr : it->second;
}

Component* CloneMap::mapped(const Component* original) const {
    auto it = components_.find(original);
    return it == components_.end() ? nullptr : it->second;
}

}  // namespace plat
