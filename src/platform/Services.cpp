#include "platform/Services.h"

namespace plat {

namespace {
// Stand-ins until the app installs real services: nothing granted, nothing loads, no sign-in.
class NoPermissions : public Permissions {
public:
    bool check(const std::string&) const override { return false; }
    // The callback is dropped, not called with false, so code that waits for the answer gets none.
    void request(const std::string&, std::function<void(bool)>) override {}
};
class NoAds : public AdsSdk {
public:
    void initialize(const std::string&) override {}
    void setRewardedEvents(RewardedVideoEvents) override {}
    void loadRewarded(const std::string&) override {}
    bool isRewardedLoaded() const override { return false; }
    void showRewarded() override {}
    // Each call returns the same id 0, and the other banner calls ignore their id.
    BannerId createBanner(const std::string&, BannerSize, BannerPosition) override { return 0; }
    void loadBanner(BannerId) override {}
    void showBanner(BannerId) override {}
    void hideBanner(BannerId) override {}
    void destroyBanner(BannerId) override {}
};
class NoGameServices : public GameServicesClient {
public:
    void initialize() override {}
    void enableDebugLog(bool) override {}
    void activate() override {}
    bool isAuthenticated() const override { return false; }
    void authenticate(std::function<void(bool)>) override {}
    void reportProgress(const std::string&, double, std::function<void(bool)>) override {}
    void reportScore(int64_t, const std::string&, std::function<void(bool)>) override {}
    void showLeaderboardUI(const std::string&) override {}
};
class NoProfileTransfer : public ProfileTransfer {};
}  // namespace

Services::Services()
    : permissions_(std::make_shared<NoPermissions>()),
      ads_(std::make_shared<NoAds>()),
      gameServices_(std::make_shared<NoGameServices>()),
      profileTransfer_(std::make_shared<NoProfileTransfer>()) {}

// Replacing a service releases this class's share of the old one, so a reference taken earlier
// from permissions() may dangle; ask again after a change.
void Services::setPermissions(std::shared_ptr<Permissions> p) {
    permissions_ = p ? std::move(p) : std::make_shared<NoPermissions>();
}
void Services::setAds(std::shared_ptr<AdsSdk> a) { ads_ = a ? std::move(a) : std::make_shared<NoAds>(); }
void Services::setGameServices(std::shared_ptr<GameServicesClient> g) {
    gameServices_ = g ? std::move(g) : std::make_shared<NoGameServices>();
}
void Services::setProfileTransfer(std::shared_ptr<ProfileTransfer> t) {
    profileTransfer_ = t ? std::move(t) : std::make_shared<NoProfileTransfer>();
}

}  // namespace plat
