#pragma once
// What the player sees answer the toy and the treats: a treat's icon flies from its button to the
// cats it feeds (the cats' own reaction is GuestCatControl's), and the toy's wand flies at the paw
// and chases it off the top of the screen. Presentation only: GuestCatControl calls it after the
// item was given, and nothing waits for it. Lives on the canvas node "TreatFeedback", which
// carries the flying icons.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <array>

namespace plat {
class Flight;
}

class TreatFeedback : public plat::Component {
    PLAT_COMPONENT(TreatFeedback)
public:
    static constexpr size_t kButtons = 4;   // the toy, then the three treats, as GuestCatControl numbers them
    // Of each button: its flying icon and where the icon leaves from (canvas px).
    std::array<plat::ComponentRef<plat::Flight>, kButtons> icons;
    std::array<plat::Vec2, kButtons> from{};
    // Where a treat for n cats lands: over the first n places of the queue (canvas px).
    float queueY = 0.f;
    float (*slotX)(int) = nullptr;
    plat::ObjectRef paw;            // the world object of the cat's paw, which the wand chases
    float chaseTop = 900.f;         // the wand gives up at the top edge of the screen

    void update() override;
    void listHandles(plat::Wiring& w) const override;

    void treatGiven(int button, int cats);
    void toyGiven();

    // The landing point of a treat that feeds `cats` cats.
    plat::Vec2 treatTarget(int cats) const;

private:
    plat::Vec2 pawTarget() const;
};
