#pragma once
// The parts of one guest cat, on the cat's own object: its body with the cat's skeleton, and the
// emotion overlay over it. Built with each template and copied with it, so a cat in the queue
// reaches its parts through these handles (remapped to the copy's own parts), never by a child
// index.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Wiring.h"

class GuestCatParts : public plat::Component {
    PLAT_COMPONENT(GuestCatParts)
public:
    plat::ObjectRef body;       // drawn at 3, with the cat's SkeletonAnimation
    plat::ObjectRef emotion;    // drawn at 4, hidden unless an animation shows a feeling

    template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) { w("body", p.body)("emotion", p.emotion); }
    void remapReferences(const plat::CloneMap& m) override { plat::Remapping r{m}; eachHandle(*this, r); }
    void listHandles(plat::Wiring& w) const override { eachHandle(*this, w); }
};
