#pragma once
// The pinata looks more battered the fuller its bar: the picture of its display steps through
// `stages` (whole, dented, torn open) as the hits fill the bar, and is whole again when a new
// pinata is dealt with an empty bar. It reads the bar only; the taps' rule is CanMechanics'.
// Lives on the pinata's display.
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <string>
#include <vector>

namespace plat {
class Bar;
class Sprite;
}  // namespace plat

class PinataLook : public plat::Component {
    PLAT_COMPONENT(PinataLook)
public:
    plat::ComponentRef<plat::Bar> bar;         // the shared progress bar
    plat::ComponentRef<plat::Sprite> picture;  // the display's own picture
    std::vector<std::string> stages;           // pictures from whole to most battered

    // The stage a fill of `value` out of `maxValue` shows: equal shares of the bar, the last
    // stage reached two thirds of the way with three stages.
    static size_t stageFor(float value, float maxValue, size_t count);

    void start() override { apply(); }
    void update() override { apply(); }
    void listHandles(plat::Wiring& w) const override;

private:
    void apply();
    size_t shown_ = static_cast<size_t>(-1);
};
