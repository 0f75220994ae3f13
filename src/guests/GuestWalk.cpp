#include "guests/GuestWalk.h"

#include "platform/SkeletonAnimation.h"
#include "platform/World.h"

#include <cmath>

void GuestWalk::start() { last_ = object().worldPosition(); }

void GuestWalk::update() {
    const plat::Vec2 now = object().worldPosition();
    const float dt = static_cast<float>(world().time().deltaTime());
    const float moved = std::hypot(now.x - last_.x, now.y - last_.y);
    last_ = now;
    plat::SkeletonAnimation* body = rig.get();
    if (!body || !(dt > 0.f)) return;
    const bool walking = moved > walkingSpeed * dt;
    still_ = walking ? 0.f : still_ + dt;
    // The walk plays on a track of its own over the idle one, whose blink and breathing go on;
    // what the game plays stays on the first track, untouched.
    plat::AnimationState& state = body->state();
    const bool shown = state.currentAnimation(kWalkTrack) == "walk";
    if (!walking && !shown) return;   // standing, as most frames of a cat's visit
    const bool idle = state.currentAnimation(kGameTrack) == "idle";
    if (walking && idle && !shown) state.setAnimation(kWalkTrack, "walk", true);
    else if (shown && (!idle || still_ >= settleSeconds)) state.clearTrack(kWalkTrack);
}
