#pragma once
// The look of an options switch pair: of the two switch objects, the one that stands for the
// current setting is shown and the other hidden, so the pair reads as one toggle. It follows
// `GameManager`'s flags every frame while the options panel shows.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Wiring.h"

class SwitchLook : public plat::Component {
    PLAT_COMPONENT(SwitchLook)
public:
    enum class Setting { Vibration, Guide };

    Setting setting = Setting::Vibration;
    plat::ObjectRef shownWhenOn;    // its press switches the setting off
    plat::ObjectRef shownWhenOff;   // its press switches the setting on

    void update() override;
    void listHandles(plat::Wiring& w) const override { w("shownWhenOn", shownWhenOn)("shownWhenOff", shownWhenOff); }
};
