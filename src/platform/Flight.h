#pragma once
// A short flight of a picture from one point to another in its parent's units (a coin to its
// counter, a treat to the cats): launch() shows the object at the start, it waits `delay`
// unseen, then travels along an arc over `seconds`, eased in and out and shrinking toward
// `endScale`, and hides itself on arrival. Only the drawing moves: nothing of the game waits for
// it. retarget() moves the end while it flies (a wand chasing a paw); landings() counts arrivals,
// so an owner can answer each one (the counter's bump).
#include "platform/Component.h"
#include "platform/Math.h"

namespace plat {

class Flight : public Component {
    PLAT_COMPONENT(Flight)
public:
    float seconds = 0.5f;
    float arc = 120.f;       // how far the path bows upward at its middle
    float endScale = 0.6f;   // display scale on arrival (1 at the start)

    void launch(Vec2 from, Vec2 to, float delay = 0.f);
    void retarget(Vec2 to) { to_ = to; }
    bool flying() const { return t_ >= 0.f; }
    int landings() const { return landings_; }
    Vec2 destination() const { return to_; }
    void update() override;
    void onDisable() override;

private:
    void place(float k);
    Vec2 from_, to_;
    float t_ = -1.f;
    float delay_ = 0.f;
    int landings_ = 0;
};

}  // namespace plat
