#include "guests/GuestWalk.h"

#include "platform/SkeletonAnimation.h"
#include "platform/World.h"

#include <cmath>

void GuestWalk::start() { last_ = object().worldPosition(); }

void GuestWalk::update() {
    const plat::Vec2 now = object().worldPosition();
    const float dt = static_cast<float>(world().time().deltaTime());
    const float dx = now.x - last_.x, dy = now.y - last_.y;
    // A cat standing in its slot has not moved at all, most frames of its visit; hypot(0, 0) is 0.
    const float moved = dx == 0.f && dy == 0.f ? 0.f : std::hypot(dx, dy);
    last_ = now;
    plat::SkeletonAnimation* body = rig.get();
    if (!body || !(dt > 0.f)) return;
    const bool walking = moved > walkingSpeed * dt;
    still_ = walking ? 0.f : still_ + dt;
    // The walk plays on a track of its own over the idle one, whose blink and breathing go on;
    // what the game plays stays on the first track, untouched.
    plat::AnimationState& state = body->state();
    const bool shown = state.plays(kWalkTrack, "walk");
    if (!walking && !shown) return;   // standing, as most frames of a cat's visit
    const bool idle = state.plays(kGameTrack, "idle");
    if (walking && idle && !shown) state.setAnimation(kWalkTrack, "walk", true);
    else if (shown && (!idle || still_ >= settleSeconds)) state.clearTrack(kWalkTrack);
}
