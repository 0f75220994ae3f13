/*
 * Moves one rewarded video and a map of banners through their states with events posted to the
 * world's queue. A rewarded video goes from loading to loaded to shown, and showing it uses up the
 * load, so the next show needs a new loadRewarded. A banner appears once it is both loaded and
 * wanted, in whichever order loadBanner and showBanner come. Game callbacks run from posted
 * events, not from inside the call that caused them.
 */
#include "app/DesktopAds.h"

#include "app/RewardedVideoOverlay.h"

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
// Over the game's screens, under a playing video.
constexpr int kBannerSortingOrder = 900;
constexpr float kScreenWidth = 1080.f;
constexpr float kScreenHeight = 1920.f;
}  // namespace

DesktopAds::DesktopAds(plat::World& world, DesktopServiceSettings settings)
    : world_(world), settings_(settings), self_(std::make_shared<DesktopAds*>(this)) {}

// self_ is the one lasting strong reference to the pointer, so the weak copy expires with this
// object and an event still queued then does nothing. The service arrives as an argument, which
// spares callers from capturing this.
void DesktopAds::post(std::function<void(DesktopAds&)> fn) {
    std::weak_ptr<DesktopAds*> weak = self_;
    world_.events().post([weak, fn = std::move(fn)] {
        if (auto s = weak.lock()) fn(**s);
    });
}

void DesktopAds::initialize(const std::string&) {
    // The identifiers are the game's secrets: they stay out of the log.
    if (!initialized_) plat::logInfo("ads (desktop): initialised");
    initialized_ = true;
}

void DesktopAds::setRewardedEvents(plat::RewardedVideoEvents events) { events_ = std::move(events); }

void DesktopAds::loadRewarded(const std::string&) {
    // A call during a load, or with a video already loaded, is dropped without an event of its
    // own.
    if (loading_ || loaded_) return;
    loading_ = true;
    post([](DesktopAds& a) {
        // The flags change before the callbacks run, so onFailedToLoad can ask for another load at
        // once and onLoaded can go straight to showRewarded.
        a.loading_ = false;
        if (a.settings_.adsFailToLoad) {
            if (a.events_.onFailedToLoad) a.events_.onFailedToLoad("No fill (the desktop ads are set to fail)");
            return;
        }
        a.loaded_ = true;
        if (a.events_.onLoaded) a.events_.onLoaded();
    });
}

void DesktopAds::showRewarded() {
    if (!loaded_ || video_.alive()) return;
    loaded_ = false;
    auto& overlay = RewardedVideoOverlay::create(world_, settings_.adVideoSeconds);
    video_ = overlay.object().ref();
    std::weak_ptr<DesktopAds*> weak = self_;
    // The overlay belongs to the world and may outlive this service, so the captured this is
    // touched only after the weak pointer locks.
    overlay.onWatched = [this, weak] {
        if (weak.lock()) post([](DesktopAds& a) { if (a.events_.onRewarded) a.events_.onRewarded("coin", 1); });
    };
    overlay.onClose = [this, weak] {
        if (!weak.lock()) return;
        world_.setSuspended(false);
        post([](DesktopAds& a) { if (a.events_.onClosed) a.events_.onClosed(); });
    };
    // A phone sends the game to the background while the video has the screen: nothing of the
    // game moves on (no paw reaches for the can) until the video is closed.
    world_.setSuspended(true);
    post([](DesktopAds& a) { if (a.events_.onOpening) a.events_.onOpening(); });
    post([](DesktopAds& a) { if (a.events_.onStarted) a.events_.onStarted(); });
}

plat::BannerId DesktopAds::createBanner(const std::string&, plat::BannerSize size, plat::BannerPosition position) {
    Banner b;
    b.size = size;
    b.position = position;
    // Ids start at 1 and are not reused after a destroy; 0 is not handed out.
    banners_[++lastBanner_] = b;
    return lastBanner_;
}

void DesktopAds::loadBanner(plat::BannerId id) {
    if (!banners_.count(id)) return;
    // The event carries the id, not a reference, because the banner may be destroyed before the
    // event runs.
    post([id](DesktopAds& a) {
        auto it = a.banners_.find(id);
        if (it == a.banners_.end()) return;
        it->second.loaded = true;
        if (it->second.wanted) a.placeBanner(it->second);
    });
}

void DesktopAds::placeBanner(Banner& b) {
    if (!b.strip.alive()) {
        auto& root = world_.createObject("AdBanner");
        root.addComponent<plat::Canvas>().sortingOrder = kBannerSortingOrder;
        auto& strip = root.createChild("Strip");
        // A width of zero or less means the full screen width.
        const float w = b.size.width > 0 ? b.size.width : kScreenWidth;
        const float h = b.size.height;
        // With h = 100 a bottom strip gets y = -(1920 - 100) / 2 = -910, so its centre lies 50
        // above the screen edge at -960.
        const float y = (b.position == plat::BannerPosition::Bottom ? -1.f : 1.f) * (kScreenHeight - h) / 2;
        strip.setLocalPosition({0, y});
        strip.setSize(w, h);
        strip.addComponent<plat::Image>().color = {0.93f, 0.93f, 0.9f, 1.f};
        auto& label = strip.createChild("Text");
        label.setSize(w, h);
        auto& t = label.addComponent<plat::Text>("광고 · 고양이 간식 특가!", 40.f);
        t.color = {0.35f, 0.35f, 0.35f, 1.f};
        world_.keepAcrossLoads(root.ref());
        // The reference is to the root, so hiding or destroying it takes canvas, strip and label
        // together.
        b.strip = root.ref();
    }
    b.strip->setActive(true);
}

void DesktopAds::showBanner(plat::BannerId id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    it->second.wanted = true;
    if (it->second.loaded) placeBanner(it->second);
}

void DesktopAds::hideBanner(plat::BannerId id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    // Hiding before the load completes also holds: the load event then finds wanted false and only
    // marks the banner loaded.
    it->second.wanted = false;
    if (auto* s = it->second.strip.get()) s->setActive(false);
}

void DesktopAds::destroyBanner(plat::BannerId id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    if (it->second.strip.alive()) world_.destroy(it->second.strip);
    banners_.erase(it);
}

bool DesktopAds::bannerShowing(plat::BannerId id) const {
    auto it = banners_.find(id);
    return it != banners_.end() && it->second.strip.alive() && it->second.strip->activeSelf();
}
