#include "platform/Animator.h"

#include "platform/Log.h"
#include "platform/Portability.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace plat {

void Animator::addState(const std::string& name, AnimClip clip) {
    std::stable_sort(clip.keys.begin(), clip.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
    if (clip.length <= 0.f) clip.length = clip.keys.empty() ? 0.f : clip.keys.back().time;
    State state;
    state.name = name;
    state.length = clip.length;
    state.loop = clip.loop;
    state.target = std::move(clip.target);
    for (const AnimKey& k : clip.keys) {
        if (k.position) state.position.keys.push_back({k.time, *k.position});
        if (k.scale) state.scale.keys.push_back({k.time, *k.scale});
        if (k.alpha) state.alpha.keys.push_back({k.time, *k.alpha});
        if (k.active) state.active.keys.push_back({k.time, *k.active});
    }
    if (const int i = indexOf(name); i >= 0) {
        states_[static_cast<size_t>(i)] = std::move(state);
        if (i == currentIndex_) target_ = {};
        return;
    }
    states_.push_back(std::move(state));
}

int Animator::indexOf(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::play(const std::string& name) {
    const int index = indexOf(name);
    if (index < 0) {
        logOnce(LogLevel::Warning, "animstate:" + name, "animator: no state " + name +
                (attached() ? " on " + object().name() : std::string{}));
        return;
    }
    current_ = name;
    currentIndex_ = index;
    target_ = {};
    t_ = 0.f;
    if (attached()) apply();
}

bool Animator::stateFinished() const {
    if (currentIndex_ < 0) return true;
    const State& s = states_[static_cast<size_t>(currentIndex_)];
    return !s.loop && t_ >= s.length;
}

void Animator::remapReferences(const CloneMap& map) { map.remap(target_); }

void Animator::onEnable() {
    if (current_.empty() && !states_.empty()) play(states_.front().name);
}

void Animator::update() {
    if (current_.empty()) return;
    t_ += world().time().deltaTime() * speed;
    apply();
}

template <class T>
std::optional<T> Animator::Channel<T>::sample(float t) {
    const size_t n = keys.size();
    if (n == 0) return std::nullopt;
    // addState sorted the keys by time, so the keys at or before t are all those before one
    // split: the last of them is the key before t and the one at the split the key after it.
    // A state plays forward, so the split is looked for from where it was in the frame before,
    // and from the first key when t went back past it (a restart, a loop).
    size_t i = std::min(split, n);
    if (i > 0 && !(keys[i - 1].time <= t)) i = 0;
    while (i < n && keys[i].time <= t) ++i;
    split = i;
    if (i == 0) return keys.front().value;   // before the first key: its value
    if (i == n) return keys.back().value;    // past the last key: its value
    const Key& before = keys[i - 1];
    const Key& after = keys[i];
    if constexpr (std::is_same_v<T, bool>) {
        return before.value;   // the active flag steps
    } else {
        const float span = after.time - before.time;
        const float f = span > 0 ? (t - before.time) / span : 1.f;
        return lerp(before.value, after.value, f);
    }
}

// The two below are out of line so that apply(), on the frames that need neither, saves few
// registers: most frames find the target at hand and reuse the pose.
[[gnu::noinline]] SceneObject* Animator::findTarget(const std::string& path) {
    SceneObject* target = object().child(path);
    target_ = target ? target->ref() : ObjectRef{};
    return target;
}

[[gnu::noinline]] void Animator::State::samplePose(float t) {
    pose = Pose{position.sample(t), scale.sample(t), alpha.sample(t), active.sample(t)};
    poseAt = bitCast<uint32_t>(t);
}

void Animator::apply() {
    if (currentIndex_ < 0) return;
    State& state = states_[static_cast<size_t>(currentIndex_)];
    // The target is found by its path once, when the state starts, and again only if it is gone.
    SceneObject* target = &object();
    if (!state.target.empty()) {
        target = target_.get();
        if (!target) target = findTarget(state.target);
        if (!target) return;
    }
    float t = t_;
    if (state.loop && state.length > 0) t = std::fmod(t, state.length);
    else t = std::min(t, state.length);
    if (!state.pose || state.poseAt != bitCast<uint32_t>(t)) state.samplePose(t);
    // Set every frame, even when unchanged: something else may have moved the target since, and
    // the state's pose wins.
    const Pose& pose = *state.pose;
    if (pose.position) target->setLocalPosition(*pose.position);
    if (pose.scale) target->setLocalScale(*pose.scale);
    if (pose.alpha) target->setAlpha(*pose.alpha);
    if (target != &object() && pose.active) target->setActive(*pose.active);
}

}  // namespace plat
