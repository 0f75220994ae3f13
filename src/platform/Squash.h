#pragma once
// A squash for each hit: hit() flattens the object's drawing (wider, lower) and lets it spring
// back within `seconds`, through the display scale, so its hit box stays where it is. A hit
// while it still springs starts it again.
#include "platform/Component.h"

namespace plat {

class Squash : public Component {
    PLAT_COMPONENT(Squash)
public:
    float seconds = 0.18f;
    float amount = 0.12f;   // widest: 1 + amount across, 1 - amount up

    void hit();
    bool squashing() const { return t_ >= 0.f; }
    void update() override;
    void onDisable() override;

private:
    float t_ = -1.f;
};

}  // namespace plat
