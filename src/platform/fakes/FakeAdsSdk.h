/*
 * Stands in for the ads SDK by writing the names of load, show, hide and destroy calls into a
 * public log and keeping their arguments and flags in public fields. No call raises an event by
 * itself: the test uses the fire methods, which update the loaded flag at once and post the
 * handler to the shared queue. Between firing and draining, a test therefore sees the new flag
 * while the handler has not yet run. The handlers must be set before an event is fired.
 */
#pragma once
// Test fake of the advertising SDK: records every call; the test fires the events, which
// arrive at the next drain of the event queue like the real SDK's.
#include "platform/AdsSdk.h"
#include "platform/EventQueue.h"

#include <map>
#include <string>
#include <vector>

namespace plat {

class FakeAdsSdk : public AdsSdk {
public:
    explicit FakeAdsSdk(EventQueue& q) : q_(q) {}

    std::vector<std::string> calls;          // "initialize", "loadRewarded", "showRewarded", "createBanner", ...
    std::string applicationId;
    std::string rewardedAdUnit;
    bool rewardedLoaded = false;
    struct Banner { std::string adUnit; BannerSize size; BannerPosition position; bool loaded = false; bool shown = false; bool destroyed = false; };
    std::map<BannerId, Banner> banners;

    void initialize(const std::string& appId) override { calls.push_back("initialize"); applicationId = appId; }
    void setRewardedEvents(RewardedVideoEvents e) override { events_ = std::move(e); }
    void loadRewarded(const std::string& unit) override { calls.push_back("loadRewarded"); rewardedAdUnit = unit; }
    bool isRewardedLoaded() const override { return rewardedLoaded; }
    void showRewarded() override { calls.push_back("showRewarded"); }
    BannerId createBanner(const std::string& unit, BannerSize s, BannerPosition p) override {
        calls.push_back("createBanner");
        // The counter rises before use, so the first banner gets id 1, the next 2, and 0 is never
        // handed out.
        banners[++lastBanner_] = Banner{unit, s, p};
        return lastBanner_;
    }
    void loadBanner(BannerId id) override { calls.push_back("loadBanner"); if (auto* b = banner(id)) b->loaded = true; }
    void showBanner(BannerId id) override { calls.push_back("showBanner"); if (auto* b = banner(id)) b->shown = true; }
    void hideBanner(BannerId id) override { calls.push_back("hideBanner"); if (auto* b = banner(id)) b->shown = false; }
    // The entry stays in the map with its flag set, so a test can still inspect a banner after its
    // destruction.
    void destroyBanner(BannerId id) override { calls.push_back("destroyBanner"); if (auto* b = banner(id)) b->destroyed = true; }
    size_t callCount(const std::string& name) const {
        size_t n = 0;
        for (const auto& c : calls) n += (c == name);
        return n;
    }

    // Events, as the SDK would deliver them.
    void fireLoaded() { rewardedLoaded = true; post(events_.onLoaded); }
    void fireFailedToLoad(const std::string& msg) {
        rewardedLoaded = false;
        // Copied now, so handlers replaced before the drain do not affect an event already fired.
        auto h = events_.onFailedToLoad;
        q_.post([h, msg] { if (h) h(msg); });
    }
    // Opening uses up the loaded video; isRewardedLoaded stays false until the test fires another
    // load.
    void fireOpening() { rewardedLoaded = false; post(events_.onOpening); }
    void fireStarted() { post(events_.onStarted); }
    void fireClosed() { post(events_.onClosed); }
    void fireRewarded(const std::string& type = "coin", double amount = 1) {
        auto h = events_.onRewarded;
        q_.post([h, type, amount] { if (h) h(type, amount); });
    }
    void fireLeavingApplication() { post(events_.onLeavingApplication); }

private:
    void post(const std::function<void()>& h) { q_.post([h] { if (h) h(); }); }
    // Gives null for an id that was never created, so such a call is logged but changes no banner.
    Banner* banner(BannerId id) {
        auto it = banners.find(id);
        return it == banners.end() ? nullptr : &it->second;
    }
    EventQueue& q_;
    RewardedVideoEvents events_;
    BannerId lastBanner_ = 0;
};

}  // namespace plat
