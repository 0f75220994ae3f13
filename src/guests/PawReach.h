#pragma once
// How the front cat's paw is drawn. The paw object keeps to the approach's own path in world
// units (resting high above the screen, down to the counter, about the wiggle's field, back up;
// GuestCatControl moves it). This component draws that path as the front cat reaching for the
// can: the way the paw object has come down is the way the paw has reached out from the cat's
// chest to the can, and the wiggle's moves are scaled down to the can's lid. The leg is stretched
// and turned to run from the chest to the paw. The paw object's hit box is kept on the drawn paw
// and is off while nothing is drawn. On a theft the paw closes on the can and takes it along: the
// can holder follows the paw back to the cat, and the cat as it leaves, until it has faded out.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <vector>

namespace plat {
class BoxCollider;
}
class GuestCatControl;

class PawReach : public plat::Component {
    PLAT_COMPONENT(PawReach)
public:
    // The paw object (this component's own), its variants and the front cat come from here.
    plat::ComponentRef<GuestCatControl> guests;
    // The paw object's hit box: the open paw's box, wherever the paw is drawn.
    plat::ComponentRef<plat::BoxCollider> hit;
    // Per variant (index = footNum), the leg. The variant itself is placed on the paw: its open
    // paw (child 0, which the guests show while it reaches) over its closed paw.
    std::vector<plat::ObjectRef> legs;
    // The can holder, taken along on a theft.
    plat::ObjectRef can;

    // Where the leg leaves the cat, from the front cat's position (world units).
    plat::Vec2 shoulder{0.35f, 1.3f};
    // Where the paw is drawn at the middle of the wiggle's field: on the can's lid (world).
    plat::Vec2 lid{0.f, -4.4f};
    // The wiggle's moves as drawn on the lid, per unit the paw object moves.
    plat::Vec2 wiggleScale{0.6f, 0.3f};
    float legWidth = 1.f;

    // The paw object's wiggle field (world units): its middle, and its top, below which the paw
    // is all the way out.
    static constexpr plat::Vec2 kWiggleMiddle{0.5f, 0.5f};
    static constexpr float kWiggleTop = 3.f;
    // The paw fades in over this first share of its reach, so it grows out of the cat.
    static constexpr float kFadeInReach = 0.2f;

    // How far out the paw is for a paw object at `pawObject`: 0 at rest, 1 from the wiggle's
    // top down, eased in between.
    static float reachOf(plat::Vec2 pawObject);
    // Where the paw is drawn for a paw object at `pawObject` and the shoulder at `shoulderWorld`.
    plat::Vec2 drawnAt(plat::Vec2 pawObject, plat::Vec2 shoulderWorld) const;

    // Places the drawing, the hit box and a stolen can for where the paw object and the front cat
    // are now. The guests call it after every move of the paw; update() after the cats moved.
    void follow();

    void update() override { follow(); }
    void listHandles(plat::Wiring& w) const override;

private:
    void carryCan(bool drawn, plat::Vec2 paw);
    bool carrying_ = false;
    bool carried_ = false;   // this theft's can has been taken already
    bool atRest_ = false;    // hidden and out of reach, with its collider off: nothing to move
    plat::Vec2 canHome_{};
    plat::Vec2 grab_{};      // the can's centre from the paw as it was taken
};
