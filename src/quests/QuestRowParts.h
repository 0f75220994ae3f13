#pragma once
// The parts of one row of the quest list, on the row's own object: made with the row template
// and copied with it, so the list reaches a row's name, line, reward button and stamp through
// handles remapped to the copy's own parts.
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Wiring.h"

class QuestRowParts : public plat::Component {
    PLAT_COMPONENT(QuestRowParts)
public:
    plat::ComponentRef<plat::Text> name;
    plat::ComponentRef<plat::Text> info;
    plat::ComponentRef<plat::Button> button;   // claims the reward
    plat::ComponentRef<plat::Text> reward;     // the button's label
    plat::ObjectRef clear;                     // the stamp over a claimed row

    template <class Self, class Walk> static void eachHandle(Self& p, Walk& w) {
        w("name", p.name)("info", p.info)("button", p.button)("reward", p.reward)("clear", p.clear);
    }
    void remapReferences(const plat::CloneMap& m) override { plat::Remapping r{m}; eachHandle(*this, r); }
    void listHandles(plat::Wiring& w) const override { eachHandle(*this, w); }
};
