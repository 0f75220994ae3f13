#include "platform/Animator.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>

namespace plat {

void Animator::addState(const std::string& name, AnimClip clip) {
    std::stable_sort(clip.keys.begin(), clip.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
    if (clip.length <= 0.f) clip.length = clip.keys.empty() ? 0.f : clip.keys.back().time;
    if (const int i = indexOf(name); i >= 0) {
        states_[static_cast<size_t>(i)].second = std::move(clip);
        if (i == currentIndex_) target_ = {};
        return;
    }
    states_.emplace_back(name, std::move(clip));
}

int Animator::indexOf(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].first == name) return static_cast<int>(i);
    return -1;
}

bool Animator::hasState(const std::string& name) const { return indexOf(name) >= 0; }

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
    const AnimClip& c = states_[static_cast<size_t>(currentIndex_)].second;
    return !c.loop && t_ >= c.length;
}

void Animator::remapReferences(const CloneMap& map) { map.remap(target_); }

void Animator::onEnable() {
    if (current_.empty() && !states_.empty()) play(states_.front().first);
}

void Animator::update() {
    if (current_.empty()) return;
    t_ += world().time().deltaTime() * speed;
    apply();
}

namespace {
template <class T, class Get>
std::optional<T> sampleChannel(const std::vector<AnimKey>& keys, float t, Get get) {
    const AnimKey* before = nullptr;
    const AnimKey* after = nullptr;
    for (const auto& k : keys) {
        if (!get(k)) continue;
        if (k.time <= t) before = &k;
        else if (!after) after = &k;
    }
    if (!before && !after) return std::nullopt;
    if (!before) return *get(*after);
    if (!after) return *get(*before);
    const float span = after->time - before->time;
    const float f = span > 0 ? (t - before->time) / span : 1.f;
    if constexpr (std::is_same_v<T, bool>) return *get(*before);
    else return lerp(*get(*before), *get(*after), f);
}
}  // namespace

void Animator::apply() {
    if (currentIndex_ < 0) return;
    const AnimClip* clip = &states_[static_cast<size_t>(currentIndex_)].second;
    // The target is found by its path once, when the state starts, and again only if it is gone.
    SceneObject* target = &object();
    if (!clip->target.empty()) {
        target = target_.get();
        if (!target) {
            target = object().child(clip->target);
            target_ = target ? target->ref() : ObjectRef{};
        }
        if (!target) return;
    }
    float t = t_;
    if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
    else t = std::min(t, clip->length);
    if (auto p = sampleChannel<Vec2>(clip->keys, t, [](const AnimKey& k) { return k.position; })) target->setLocalPosition(*p);
    if (auto s = sampleChannel<Vec2>(clip->keys, t, [](const AnimKey& k) { return k.scale; })) target->setLocalScale(*s);
    if (auto a = sampleChannel<float>(clip->keys, t, [](const AnimKey& k) { return k.alpha; })) target->setAlpha(*a);
    if (target != &object())
        if (auto v = sampleChannel<bool>(clip->keys, t, [](const AnimKey& k) { return k.active; })) target->setActive(*v);
}

}  // namespace plat
