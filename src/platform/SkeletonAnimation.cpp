/*
 * Plays skeleton animations on numbered tracks and turns the result into bone transforms for
 * drawing. Each frame SkeletonAnimation::update passes the frame time to AnimationState, which
 * advances the current entry of every track and moves queued ones up. pose() changes nothing: it
 * reads the current entries, samples their keys and chains each bone onto its parent, starting
 * from the object's own transform. Track entries point into the skeleton data, so data and tracks
 * have to change together, as setSkeleton does.
 */
#include "platform/SkeletonAnimation.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <cmath>

namespace plat {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Tracks 0 to 15 are accepted; the list grows up to the highest index used, so this also bounds
// its size.
constexpr int kMaxTracks = 16;
}  // namespace

const SkeletonAnimationData* AnimationState::lookUp(const std::string& name) const {
    const SkeletonAnimationData* a = data_ ? data_->animation(name) : nullptr;
    // The key joins owner and animation name, so the same missing name on another object has a key
    // of its own.
    if (!a)
        logOnce(LogLevel::Warning, "anim:" + owner_ + ":" + name,
                "no animation " + name + " in the skeleton of " + (owner_.empty() ? std::string("?") : owner_));
    return a;
}

// Replaces the current entry at once and drops the queue. An unknown name returns before that, so
// the track plays on as it was.
void AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0 || track >= kMaxTracks) return;
    const SkeletonAnimationData* a = lookUp(name);
    if (!a) return;
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
    Track& t = tracks_[static_cast<size_t>(track)];
    t.queue.clear();
    t.current = TrackEntry{name, loop, 0.f, 0.f, a};
}

void AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0 || track >= kMaxTracks) return;
    const SkeletonAnimationData* a = lookUp(name);
    if (!a) return;
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
    Track& t = tracks_[static_cast<size_t>(track)];
    TrackEntry e{name, loop, delay, 0.f, a};
    // An idle track starts an entry without delay right away; one with a delay waits in the queue,
    // where advanceQueued counts it down.
    if (!t.current && t.queue.empty() && delay <= 0.f) t.current = e;
    else t.queue.push_back(e);
}

void AnimationState::clearTrack(int track) {
    // The slot is emptied, not erased, so higher tracks keep their numbers.
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[static_cast<size_t>(track)] = Track{};
}

std::string AnimationState::currentAnimation(int track) const {
    const TrackEntry* e = current(track);
    return e ? e->name : std::string{};
}

size_t AnimationState::queuedCount(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return 0;
    return tracks_[static_cast<size_t>(track)].queue.size();
}

void AnimationState::update(float dt) {
    dt *= timeScale;
    for (Track& t : tracks_) {
        // Nothing queued, as on most tracks most frames: only the time goes on.
        if (t.queue.empty()) {
            // The time keeps growing past the duration, and a finished entry stays current; pose()
            // wraps or caps the time when it samples.
            if (t.current) t.current->time += dt;
            continue;
        }
        advanceQueued(t, dt);
    }
}

void AnimationState::advanceQueued(Track& t, float dt) {
    if (!t.current) {
        // An empty track counts the first queued entry's delay from now.
        TrackEntry& next = t.queue.front();
        next.delay -= dt;
        if (next.delay <= 0.f) {
            // The overshoot is kept so that timing does not depend on the frame rate: a delay of
            // 0.1 and a step of 0.25 start the entry at 0.15.
            const float over = -next.delay;
            t.current = next;
            t.current->time = over;
            t.queue.pop_front();
        }
        return;
    }
    t.current->time += dt;
    // A queued entry starts once the current one has played through plus its delay.
    while (!t.queue.empty()) {
        const float duration = t.current->data ? t.current->data->duration : 0.f;
        // A negative delay cuts the current entry short, at most down to its start: duration 2
        // with delay -0.5 switches at 1.5, with delay -5 at 0.
        const float threshold = duration + std::max(t.queue.front().delay, -duration);
        if (t.current->time < threshold) break;
        const float over = t.current->time - threshold;
        TrackEntry next = t.queue.front();
        t.queue.pop_front();
        // The leftover time goes to the next entry, and the loop tests it again, so one long step
        // can pass through several short entries.
        next.time = over;
        t.current = next;
    }
}

// The copy shares the skeleton data, so the pointers in the copied track entries stay valid and
// playback goes on from the same point.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : Component(o), skin(o.skin), color(o.color), scale(o.scale), data_(o.data_), state_(o.state_),
      prefixFrom_(o.prefixFrom_), prefixTo_(o.prefixTo_) {}

void SkeletonAnimation::setSkeleton(const std::string& path) {
    setSkeleton(attached() ? world().resources().skeleton(path) : nullptr);
}

void SkeletonAnimation::setSkeleton(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    state_.data_ = data_;
    // The entries point into the old data, which may just have been released.
    state_.tracks_.clear();
    state_.owner_ = attached() ? object().name() : std::string{};
}

void SkeletonAnimation::setSkin(const std::string& from, const std::string& to) {
    prefixFrom_ = from;
    prefixTo_ = to;
}

std::string SkeletonAnimation::picturePath(const BoneData& bone) const {
    std::string p = bone.picture;
    if (p.empty()) return p;
    // The search resumes behind the inserted text, so a skin name that itself contains "{skin}"
    // cannot loop forever.
    for (size_t at = p.find("{skin}"); at != std::string::npos; at = p.find("{skin}", at + skin.size()))
        p.replace(at, 6, skin);
    // The prefix is compared after the skin is filled in: with skin "red", "{skin}/arm" becomes
    // "red/arm", and from "red/" to "blue/" then gives "blue/arm".
    if (!prefixFrom_.empty() && p.compare(0, prefixFrom_.size(), prefixFrom_) == 0)
        p = prefixTo_ + p.substr(prefixFrom_.size());
    return p;
}

// Out of line, so that the per-frame update() does not pay for the string copy's registers.
[[gnu::noinline]] void SkeletonAnimation::nameOwner() { state_.owner_ = object().name(); }

void SkeletonAnimation::update() {
    // The name is still empty if the skeleton was set before the component was attached.
    if (state_.owner_.empty()) nameOwner();
    state_.update(world().time().deltaTime());
}

std::vector<BonePose> SkeletonAnimation::pose() const {
    std::vector<BonePose> out;
    if (!data_) return out;
    const auto& bones = data_->bones();
    out.resize(bones.size());
    // The object's own transform is the root of the rig.
    BonePose root;
    if (attached()) {
        const Vec2 s = object().worldScale() * scale;
        const float r = object().worldRotation() * kDegToRad, c = std::cos(r), si = std::sin(r);
        // Scale first, then rotation: at 90 degrees with scale (2, 1) the point (1, 0) lands at
        // (0, 2) from the object's position.
        root = BonePose{c * s.x, -si * s.y, si * s.x, c * s.y, object().worldPosition(), 1.f};
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneData& b = bones[i];
        BoneKey k;   // rest
        for (size_t tr = 0; tr < state_.tracks_.size(); ++tr) {
            const auto& cur = state_.tracks_[tr].current;
            if (!cur || !cur->data) continue;
            // Tracks are not blended: for each bone the highest track with keys for it wins whole,
            // and a track without keys for it leaves lower ones visible.
            if (!cur->data->keys.count(static_cast<int>(i))) continue;
            float t = cur->time;
            const float d = cur->data->duration;
            // With duration 2, a time of 2.5 samples at 0.5 when looping and at 2 otherwise.
            if (cur->loop && d > 0) t = std::fmod(t, d);
            else if (t > d) t = d;
            k = data_->sample(cur->data, static_cast<int>(i), t);
        }
        const float rot = (b.rotation + k.rotation) * kDegToRad, c = std::cos(rot), s = std::sin(rot);
        const Vec2 sc{b.scale.x * k.scale.x, b.scale.y * k.scale.y};
        BonePose local{c * sc.x, -s * sc.y, s * sc.x, c * sc.y, b.position + k.offset, k.alpha};
        // The parent has a smaller index, so its pose in out is already final.
        const BonePose& p = b.parent >= 0 ? out[static_cast<size_t>(b.parent)] : root;
        out[i] = p.compose(local);
    }
    return out;
}

}  // namespace plat
