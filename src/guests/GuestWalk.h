#pragma once
// A guest cat's walk cycle: while its object moves along the queue (between slots, in from the
// entry point, out to the exit) and the cat is idle, its skeleton plays "walk" over the idle
// animation, on a track of its own, until it stands again. A reaction the game sets (happy,
// angry, a treat) ends the walk and plays as it is; the game's track never changes here.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace plat {
class SkeletonAnimation;
}

class GuestWalk : public plat::Component {
    PLAT_COMPONENT(GuestWalk)
public:
    plat::ComponentRef<plat::SkeletonAnimation> rig;   // the cat's body
    // Faster than this (world units a second) is walking; the queue's eased steps end slowly.
    float walkingSpeed = 0.6f;
    // Standing this long (seconds) ends the walk, so a step that pauses a frame does not.
    float settleSeconds = 0.12f;
    static constexpr int kGameTrack = 0;   // what the game plays
    static constexpr int kWalkTrack = 1;   // the walk, over it

    void start() override;
    void update() override;
    void remapReferences(const plat::CloneMap& m) override { m.remap(rig); }

private:
    plat::Vec2 last_{};
    float still_ = 0.f;
};
