/*
 * Animates its object's scale and alpha over time: enabling starts the opening, close() the
 * closing, and update() advances either through apply() until it ends.
 */
#include "platform/Pop.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// 0..1 with an overshoot of about 8 % two thirds of the way, settling at 1.
float easeOutBack(float t) {
    constexpr float c = 1.70158f;
    const float u = t - 1.f;
    return 1.f + (c + 1.f) * u * u * u + c * u * u;
}
}  // namespace

void Pop::onEnable() {
    phase_ = Phase::Opening;
    t_ = 0.f;
    apply(0.f);
}

void Pop::close() {
    if (phase_ == Phase::Closing || !object().activeInHierarchy()) {
        // An object not active in the hierarchy is deactivated at once, with no closing animation.
        if (!object().activeInHierarchy()) object().setActive(false);
        return;
    }
    phase_ = Phase::Closing;
    t_ = 0.f;
}

void Pop::apply(float t) {
    SceneObject& o = object();
    const float k = std::clamp(t, 0.f, 1.f);
    if (phase_ == Phase::Closing) {
        o.setDisplayScale(1.f + (fromScale - 1.f) * k);
        o.setAlpha(1.f - k);
        return;
    }
    o.setDisplayScale(fromScale + (1.f - fromScale) * easeOutBack(k));
    // Fully opaque from k = 2/3, while the scale is still settling.
    o.setAlpha(std::min(1.f, k * 1.5f));
}

void Pop::update() {
    if (phase_ == Phase::Still) return;
    t_ += static_cast<float>(world().time().deltaTime());
    // With seconds at zero or below, the first update finishes the pop.
    const float k = seconds > 0.f ? t_ / seconds : 1.f;
    apply(k);
    if (k < 1.f) return;
    const bool hide = phase_ == Phase::Closing;
    phase_ = Phase::Still;
    // After a closing, alpha is 0 here; both values are restored before the object is hidden.
    object().setDisplayScale(1.f);
    object().setAlpha(1.f);
    if (hide) object().setActive(false);
}

}  // namespace plat
