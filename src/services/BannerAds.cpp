#include "services/BannerAds.h"

#include "platform/Log.h"
#include "platform/World.h"

void BannerAds::awake() {
    check1 = true;
    world().services().ads().initialize(applicationId);
    RequestBanner();
}

void BannerAds::RequestBanner() {
    auto& ads = world().services().ads();
    if (bannerView != 0) ads.destroyBanner(bannerView);
    // Width 0: the full width of the screen.
    bannerView = ads.createBanner(bannerAdUnitId, plat::BannerSize{0.f, 150.f}, plat::BannerPosition::Bottom);
    ads.loadBanner(bannerView);
    plat::logInfo("ads: banner requested");
}

// The per-frame look alone would come a frame late: the dialog is shown from inside a timed
// sequence, after this frame's per-frame calls, and a component shown during a frame is called
// from the next one on. onEnable runs inside the call that shows the dialog.
void BannerAds::onEnable() { showWithDialog(); }

void BannerAds::update() { showWithDialog(); }

void BannerAds::showWithDialog() {
    auto* popup = gameOverPopup.get();
    if (popup && popup->activeSelf() && check1) {
        check1 = false;
        world().services().ads().showBanner(bannerView);
        showing_ = true;
    }
}

void BannerAds::onDisable() {
    if (bannerView != 0) world().services().ads().hideBanner(bannerView);
    showing_ = false;
    check1 = true;
}
