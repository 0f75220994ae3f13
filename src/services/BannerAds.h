#pragma once
// A banner along the bottom of the screen while the game-over dialog is open. Placed on the
// dialog itself, it is switched off when the dialog closes, which hides the banner again.
#include "platform/AdsSdk.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

#include <string>

class BannerAds : public plat::Component {
    PLAT_COMPONENT(BannerAds)
public:
    plat::BannerId bannerView = 0;
    plat::ObjectRef GameOverPopup;
    bool check1 = true;

    // Configured identifiers, set in the scene.
    std::string applicationId;
    std::string bannerAdUnitId;

    void start() override;
    void update() override;
    void onDisable() override;

    void RequestBanner();

    // Whether the banner has been shown since it was last hidden (for the dump).
    bool showing() const { return showing_; }

private:
    bool showing_ = false;
};
