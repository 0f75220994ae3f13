#pragma once
// Writes the application's version into its label when the scene starts.
#include "platform/Component.h"
#include "platform/Wiring.h"

namespace plat { class Text; }

class VersionChanger : public plat::Component {
    PLAT_COMPONENT(VersionChanger)
public:
    plat::ComponentRef<plat::Text> versionText;

    void start() override;
    void listHandles(plat::Wiring& w) const override { w("versionText", versionText); }
};
