#pragma once
// A short swell of an object's drawing that answers a success (a counter a coin lands on, a row
// just bought or claimed): hit() grows the drawing by `amount` and lets it settle within
// `seconds`, through the display scale, so hit boxes stay where they are. With a sparkle object
// handed over, the sparkle shows over it for the same time, growing and fading. A hit while it
// still swells starts it again.
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <string>

namespace plat {

class Bump : public Component {
    PLAT_COMPONENT(Bump)
public:
    float seconds = 0.35f;
    float amount = 0.12f;
    ObjectRef sparkle;   // optional: shown during the swell

    void hit();
    bool bumping() const { return t_ >= 0.f; }
    void update() override;
    void onDisable() override;
    void remapReferences(const CloneMap& m) override { m.remap(sparkle); }

    // The bump of `obj`, made on first use with a sparkle picture (`sparklePicture`, `size`
    // reference pixels, centred at `at` in the object's units) that lets presses through, then
    // hit. For rows made while the game runs, which carry no bump of their own.
    static Bump& cheer(SceneObject& obj, const std::string& sparklePicture, Vec2 at, Vec2 size);

private:
    void finish();
    float t_ = -1.f;
};

}  // namespace plat
