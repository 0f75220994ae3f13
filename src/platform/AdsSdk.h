#pragma once
// The mobile advertising SDK: one rewarded-video object and banners. Every event handler
// runs on the main thread between frames (implementations post them to the EventQueue).
#include "platform/Math.h"

#include <functional>
#include <string>

namespace plat {

struct RewardedVideoEvents {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onStarted;
    std::function<void()> onClosed;
    std::function<void(const std::string& type, double amount)> onRewarded;
    std::function<void()> onLeavingApplication;
};

enum class BannerPosition { Top, Bottom };
// Size in reference pixels; width 0 means the full screen width ("smart" banner).
struct BannerSize { float width = 0.f; float height = 150.f; };
using BannerId = int;   // 0: none

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void initialize(const std::string& applicationId) = 0;

    // Rewarded video. setRewardedEvents replaces the handlers.
    virtual void setRewardedEvents(RewardedVideoEvents events) = 0;
    virtual void loadRewarded(const std::string& adUnitId) = 0;
    virtual bool isRewardedLoaded() const = 0;
    virtual void showRewarded() = 0;

    // Banners.
    virtual BannerId createBanner(const std::string& adUnitId, BannerSize size, BannerPosition position) = 0;
    virtual void loadBanner(BannerId id) = 0;
    virtual void showBanner(BannerId id) = 0;
    virtual void hideBanner(BannerId id) = 0;
    virtual void destroyBanner(BannerId id) = 0;
};

}  // namespace plat
