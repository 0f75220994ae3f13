/*
 * Drives a short damped wobble of the display scale from a timer that is negative at rest.
 */
#include "platform/Squash.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <cmath>

namespace plat {

void Squash::hit() {
    t_ = 0.f;
    object().setDisplayScale({1.f + amount, 1.f - amount});
}

void Squash::update() {
    if (t_ < 0.f) return;
    t_ += static_cast<float>(world().time().deltaTime());
    const float k = seconds > 0.f ? t_ / seconds : 1.f;
    if (k >= 1.f) {
        t_ = -1.f;
        object().setDisplayScale(1.f);
        return;
    }
    // A damped spring: flat, a little tall, then still.
    const float s = amount * std::cos(k * 3.14159265f * 1.5f) * (1.f - k);
    // Halfway, at k = 0.5, the cosine is about -0.707, so an amount of 0.12 gives s = -0.042:
    // narrower and taller.
    object().setDisplayScale({1.f + s, 1.f - s});
}

void Squash::onDisable() {
    t_ = -1.f;
    object().setDisplayScale(1.f);
}

}  // namespace plat
