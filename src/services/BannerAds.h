#pragma once
// A banner along the bottom of the screen while the game-over dialog is open. Placed on the
// dialog itself, it is switched on in the very call that shows the dialog, so the banner is asked
// for in the frame the dialog first draws; switched off when the dialog closes, it hides again.
#include "platform/AdsSdk.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Wiring.h"

#include <string>

class BannerAds : public plat::Component {
    PLAT_COMPONENT(BannerAds)
public:
    plat::BannerId bannerView = 0;
    plat::ObjectRef gameOverPopup;
    bool check1 = true;

    // Configured identifiers, set in the scene.
    std::string applicationId;
    std::string bannerAdUnitId;

    // The set-up of the component's start: the SDK and the one banner. It runs when the
    // component wakes, which on the hidden dialog is the moment the dialog first shows, just
    // before onEnable shows the banner.
    void awake() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void listHandles(plat::Wiring& w) const override { w("gameOverPopup", gameOverPopup); }

    void RequestBanner();

    // Whether the banner has been shown since it was last hidden (for the dump).
    bool showing() const { return showing_; }

private:
    // Shows the banner once while the dialog is switched on.
    void showWithDialog();
    bool showing_ = false;
};
