#pragma once
// The advertising service on the desktop. It behaves for the game as the phone SDK does: loads
// complete later, every event arrives on the main thread between frames, a rewarded video takes
// the screen for a few seconds (RewardedVideoOverlay) and pays only when watched to the end, and a
// banner is a strip along its screen edge. A setting makes every rewarded load fail.
#include "app/Settings.h"
#include "platform/AdsSdk.h"
#include "platform/SceneObject.h"

#include <map>
#include <memory>

namespace plat { class World; }

class DesktopAds : public plat::AdsSdk {
public:
    DesktopAds(plat::World& world, DesktopServiceSettings settings);

    void initialize(const std::string& applicationId) override;
    void setRewardedEvents(plat::RewardedVideoEvents events) override;
    void loadRewarded(const std::string& adUnitId) override;
    bool isRewardedLoaded() const override { return loaded_; }
    void showRewarded() override;

    plat::BannerId createBanner(const std::string& adUnitId, plat::BannerSize size, plat::BannerPosition position) override;
    void loadBanner(plat::BannerId id) override;
    void showBanner(plat::BannerId id) override;
    void hideBanner(plat::BannerId id) override;
    void destroyBanner(plat::BannerId id) override;

    // For tests and the dump: whether a banner strip is on screen.
    bool bannerShowing(plat::BannerId id) const;
    bool videoShowing() const { return video_.alive(); }

private:
    struct Banner {
        plat::BannerSize size;
        plat::BannerPosition position = plat::BannerPosition::Bottom;
        bool loaded = false;
        bool wanted = false;         // shown as soon as it has loaded
        plat::ObjectRef strip;
    };
    // Runs `fn` between frames, unless this service has gone by then.
    void post(std::function<void(DesktopAds&)> fn);
    void placeBanner(Banner& b);

    plat::World& world_;
    DesktopServiceSettings settings_;
    plat::RewardedVideoEvents events_;
    bool initialized_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    plat::ObjectRef video_;
    std::map<plat::BannerId, Banner> banners_;
    plat::BannerId lastBanner_ = 0;
    std::shared_ptr<DesktopAds*> self_;
};
