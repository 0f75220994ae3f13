#include "platform/Bar.h"

#include <algorithm>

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
        const auto hs = handlers_;
        for (const auto& h : hs)
            if (h) h(value_);
    }
}

float Bar::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

}  // namespace plat
