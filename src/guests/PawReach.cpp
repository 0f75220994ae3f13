/*
 * Turns the paw object's plain up-and-down position into what is drawn: a paw and legs stretching
 * from the front cat's shoulder to the lid, with the hit box under the drawn paw. GuestCatControl
 * calls follow() after each placement, and everything is derived from that position and the front
 * cat. The same pass lets a stolen can travel with the paw, using state kept between calls.
 */
#include "guests/PawReach.h"

#include "guests/GuestCatControl.h"
#include "platform/BoxCollider.h"
#include "platform/Sprite.h"
#include "platform/Wiring.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
}

float PawReach::reachOf(plat::Vec2 pawObject) {
    const float rest = GuestCatControl::kPawRest.y;
    // 0 at the rest height and 1 from kWiggleTop down; the smoothing turns a quarter of the way
    // into about 0.16 and leaves half at 0.5.
    const float t = std::clamp((rest - pawObject.y) / (rest - kWiggleTop), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);   // leaves the chest slowly, lands on the lid softly
}

plat::Vec2 PawReach::drawnAt(plat::Vec2 pawObject, plat::Vec2 shoulderWorld) const {
    const float t = reachOf(pawObject);
    // The height is capped at kWiggleTop, so the long descent from the rest does not count as
    // wiggle.
    const plat::Vec2 wiggle{(pawObject.x - kWiggleMiddle.x) * wiggleScale.x,
                            (std::min(pawObject.y, kWiggleTop) - kWiggleMiddle.y) * wiggleScale.y};
    return plat::lerp(shoulderWorld, lid, t) + wiggle * t;
}

void PawReach::follow() {
    GuestCatControl* g = guests.get();
    if (!g || !attached()) return;
    plat::SceneObject& pawObject = object();
    const plat::SceneObject* cat = g->frontCat();
    const plat::Vec2 at = pawObject.worldPosition();
    const float t = cat ? reachOf(at) : 0.f;
    const bool drawn = t > 0.f;
    // Resting, the paw is invisible and cannot be hit: most frames of a serving ask nothing more.
    if (!drawn && atRest_ && !carrying_) return;
    // The first call back at rest still runs through, which fades the paw out and switches its box
    // off; later ones return early.
    atRest_ = !drawn;
    const plat::Vec2 shoulderWorld = cat ? cat->worldPosition() + shoulder : lid;
    const plat::Vec2 paw = drawnAt(at, shoulderWorld);

    pawObject.setAlpha(std::clamp(t / kFadeInReach, 0.f, 1.f));
    // The paw object is neither turned nor scaled: local offsets are world offsets.
    const plat::Vec2 local = paw - at;
    const plat::Vec2 toShoulder = shoulderWorld - paw;
    // 0 with the shoulder straight above the paw, 90 with it straight to the left.
    const float legAngle = std::atan2(-toShoulder.x, toShoulder.y) * kRadToDeg;
    for (const plat::ObjectRef& ref : g->pawVariants)
        if (plat::SceneObject* variant = ref.get()) variant->setLocalPosition(local);
    for (const plat::ObjectRef& ref : legs) {
        plat::SceneObject* leg = ref.get();
        if (!leg) continue;
        leg->setLocalPosition(toShoulder * 0.5f);
        leg->setLocalRotation(legAngle);
        if (auto* s = leg->getComponent<plat::Sprite>()) s->size = {legWidth, toShoulder.length()};
    }
    if (plat::BoxCollider* box = hit.get()) {
        box->offset = local;
        box->setEnabled(drawn);
    }
    carryCan(drawn, paw);
}

void PawReach::carryCan(bool drawn, plat::Vec2 paw) {
    plat::SceneObject* c = can.get();
    const GuestCatControl* g = guests.get();
    const ServingEvents* serving = g ? g->serving.get() : nullptr;
    if (!c || !serving) return;
    const bool stolen = serving->canTaken();
    if (!stolen) carried_ = false;
    // Home again once it has faded away, well before the next serving shows it.
    if (carrying_ && (!stolen || c->alpha() <= 0.f)) {
        c->setWorldPosition(canHome_);
        carrying_ = false;
    }
    // carried_ stays set until canTaken() turns false, so a can put back home is not grabbed twice
    // in one theft.
    if (!carrying_ && !carried_ && stolen && drawn && c->alpha() > 0.f) {
        carrying_ = true;
        carried_ = true;
        canHome_ = c->worldPosition();
        // Keeping the offset from the moment of the grab stops the can from jumping to the paw's
        // centre.
        grab_ = canHome_ - paw;
    }
    if (carrying_) c->setWorldPosition(paw + grab_);
}

void PawReach::listHandles(plat::Wiring& w) const {
    w("guests", guests)("hit", hit)("can", can);
    for (size_t i = 0; i < legs.size(); ++i) w("legs[" + std::to_string(i) + "]", legs[i]);
}
