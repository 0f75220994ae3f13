#pragma once
// A bar with a minimum, a maximum and a value always held between them. When interactable,
// the player drags it (the value follows the pointer along the box's width).
#include "platform/Component.h"
#include "platform/Math.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace plat {

class Bar : public Component {
    PLAT_COMPONENT(Bar)
    PLAT_ENGINE_KIND(Bar)
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    // Setting a bound moves the other one when needed and re-holds the value.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setValue(float v);                 // clamped; fires value-changed handlers if it changed
    void setValueWithoutNotify(float v);
    float normalizedValue() const;          // 0..1

    bool interactable = false;
    void addValueChangedHandler(std::function<void(float)> h) { handlers_.push_back(std::move(h)); }
    void removeProgramHandlers() { handlers_.clear(); }

    // Colours for the drawn bar.
    Color fillColor{0.35f, 0.75f, 0.35f, 1.f};
    Color backColor{0.2f, 0.2f, 0.2f, 0.6f};
    // The drawn fill rises to a higher value over about this long, so a tap is seen to push
    // it (0: at once); a lower value is drawn at once (a bar emptied for a new round).
    float easeSeconds = 0.f;
    // What renderers draw, 0..1: the value, or on its way there.
    float shownNormalizedValue() const { return easeSeconds > 0.f && shown_ >= 0.f ? std::min(shown_, normalizedValue()) : normalizedValue(); }
    void update() override;

private:
    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    float shown_ = -1.f;   // the drawn share while easing (-1: not drawn yet)
    std::vector<std::function<void(float)>> handlers_;
};

}  // namespace plat
