/*
 * Keeps a value within its bounds, reports changes to handlers and eases the drawn share upwards.
 */
#include "platform/Bar.h"

#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace plat {

void Bar::setMinValue(float v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    setValue(value_);
}

void Bar::setMaxValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    setValue(value_);
}

void Bar::setValueWithoutNotify(float v) {
    if (v != v) v = min_;   // NaN
    value_ = std::clamp(v, min_, max_);
}

void Bar::setValue(float v) {
    const float old = value_;
    setValueWithoutNotify(v);
    if (value_ != old) {
        // A copy, so a handler may add or remove handlers during the loop.
        const auto hs = handlers_;
        for (const auto& h : hs)
            if (h) h(value_);
    }
}

void Bar::update() {
    const float target = normalizedValue();
    // No easing, a first draw or a drop goes straight to the target.
    if (!(easeSeconds > 0.f) || shown_ < 0.f || target <= shown_) {
        shown_ = target;
        return;
    }
    // Most of the way in the first third of the time, then settling: a quick answer to the tap.
    const float dt = static_cast<float>(world().time().deltaTime());
    // The exponential makes progress independent of frame rate: about 63% of the gap closes in a
    // third of easeSeconds, 95% in all of it.
    const float k = 1.f - std::exp(-dt * 3.f / easeSeconds);
    shown_ += (target - shown_) * k;
    // Ends the approach, which would otherwise only creep closer.
    if (target - shown_ < 0.002f) shown_ = target;
}

float Bar::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

}  // namespace plat
