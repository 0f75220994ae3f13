/*
 * Moves its object along a raised path by advancing t_ each frame; a negative t_ means no flight.
 * launch() sets it to 0, update() turns the time since the delay into a fraction, and place()
 * turns that into position and scale.
 */
#include "platform/Flight.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// Slow at both ends: 0.25 gives about 0.156, and 0.5 gives 0.5.
float easeInOut(float k) { return k * k * (3.f - 2.f * k); }
}  // namespace

void Flight::launch(Vec2 from, Vec2 to, float delay) {
    from_ = from;
    to_ = to;
    delay_ = std::max(0.f, delay);
    // Showing the object first: a hidden object is never updated, so it could not show itself.
    object().setActive(true);
    t_ = 0.f;
    place(0.f);
    object().setAlpha(delay_ > 0.f ? 0.f : 1.f);
}

void Flight::place(float k) {
    SceneObject& o = object();
    const float e = easeInOut(std::clamp(k, 0.f, 1.f));
    const Vec2 along = lerp(from_, to_, e);
    // The sine is 0 at both ends and 1 at e = 0.5, where the full arc is added.
    o.setLocalPosition({along.x, along.y + arc * std::sin(e * 3.14159265f)});
    o.setDisplayScale(1.f + (endScale - 1.f) * e);
}

void Flight::update() {
    if (t_ < 0.f) return;
    t_ += static_cast<float>(world().time().deltaTime());
    const float since = t_ - delay_;
    if (since < 0.f) return;
    object().setAlpha(1.f);
    // With delay_ 0.2 and seconds 0.5, t_ = 0.45 gives 0.5. A duration of 0 or less lands at once.
    const float k = seconds > 0.f ? since / seconds : 1.f;
    place(k);
    if (k < 1.f) return;
    ++landings_;
    object().setActive(false);   // onDisable ends the flight
}

void Flight::onDisable() {
    t_ = -1.f;
    object().setDisplayScale(1.f);
}

}  // namespace plat
