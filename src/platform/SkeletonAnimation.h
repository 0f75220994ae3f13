#pragma once
// Plays a skeleton's animations on tracks. Tests read currentAnimation(track).
#include "platform/Component.h"
#include "platform/Skeleton.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class SkeletonAnimation;

struct TrackEntry {
    std::string name;
    bool loop = false;
    float delay = 0.f;        // for queued entries: seconds after the previous play-through ends
    float time = 0.f;         // seconds into this entry
    const SkeletonAnimationData* data = nullptr;
};

class AnimationState {
public:
    // Replaces what the track plays now. Unknown name: logged once, nothing changes.
    void setAnimation(int track, const std::string& name, bool loop);
    // Queues after the last queued (or current) entry's play-through plus delay.
    void addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    // Name of what the track plays now; "" when nothing.
    std::string currentAnimation(int track = 0) const;
    // currentAnimation(track) == name, without making a copy of the name (per-frame checks).
    bool plays(int track, std::string_view name) const {
        const TrackEntry* e = current(track);
        return e ? e->name == name : name.empty();
    }
    const TrackEntry* current(int track = 0) const {
        if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
        const auto& c = tracks_[static_cast<size_t>(track)].current;
        return c ? &*c : nullptr;
    }
    size_t queuedCount(int track = 0) const;
    float timeScale = 1.f;

    void update(float dt);

private:
    friend class SkeletonAnimation;
    struct Track {
        std::optional<TrackEntry> current;
        std::deque<TrackEntry> queue;
    };
    const SkeletonAnimationData* lookUp(const std::string& name) const;
    // update() of a track with entries queued (the queue is not empty).
    static void advanceQueued(Track& t, float dt);
    std::shared_ptr<const SkeletonData> data_;
    std::string owner_;       // object name, for log lines
    std::vector<Track> tracks_;
};

class SkeletonAnimation : public Component {
    PLAT_COMPONENT(SkeletonAnimation)
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& o);

    // Loads by resource path ("Skeletons/cat"); missing: logged once, nothing is drawn.
    void setSkeleton(const std::string& resourcePath);
    void setSkeleton(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* skeleton() const { return data_.get(); }

    AnimationState& state() { return state_; }
    const AnimationState& state() const { return state_; }

    // Picture paths: "{skin}" becomes skin; then a path starting with prefixFrom starts with prefixTo.
    std::string skin;
    void setSkin(const std::string& prefixFrom, const std::string& prefixTo);
    void setSkin(const std::string& skinName) { skin = skinName; }
    std::string picturePath(const BoneData& bone) const;

    Color color{1.f, 1.f, 1.f, 1.f};
    float scale = 1.f;        // world units per skeleton unit, on top of the object's scale

    // World transform of every bone, for drawing (object transform applied).
    std::vector<BonePose> pose() const;

    void update() override;

private:
    void nameOwner();   // for the log lines of the animation state
    std::shared_ptr<const SkeletonData> data_;
    AnimationState state_;
    std::string prefixFrom_, prefixTo_;
};

}  // namespace plat
