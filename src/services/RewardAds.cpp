/*
 * Runs the rewarded video through the callbacks of the ads SDK. start registers the handlers and
 * asks for the first video; after that each close asks for the next one and each failed load
 * schedules a retry. The loaded and failed handlers share the failure count and the sequence name
 * "RetryLoad", which keeps at most one retry waiting. The reward is drawn at random when its event
 * arrives, then added to the player and saved in the same call.
 */
#include "services/RewardAds.h"

#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "state/CanPayout.h"
#include "state/Counter.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <algorithm>

void RewardAds::start() {
    // Without a tagged TV both handles stay empty: the video still loads and pays, and only the
    // picture changes are skipped.
    if (auto* tv = world().findWithTag(kTvTag)) {
        watchAD = tv->ref();
        tvImg = tv->getComponentRef<plat::Image>();
    } else {
        plat::logOnce(plat::LogLevel::Warning, "wiring:RewardAds:tv", "RewardAds: handle watchAD is missing (no TV tagged)");
    }
    check1 = true;
    check2 = false;

    auto& ads = world().services().ads();
    ads.initialize(applicationId);
    // The SDK keeps these callbacks and may call them after the component is gone, so each one
    // looks it up first and does nothing if it is missing.
    auto self = plat::ComponentRef<RewardAds>(this);
    plat::RewardedVideoEvents ev;
    ev.onLoaded = [self] { if (auto* s = self.get()) s->HandleRewardBasedVideoLoaded(); };
    ev.onFailedToLoad = [self](const std::string& m) { if (auto* s = self.get()) s->HandleRewardBasedVideoFailedToLoad(m); };
    ev.onOpening = [self] { if (auto* s = self.get()) s->HandleRewardBasedVideoOpened(); };
    ev.onStarted = [self] { if (auto* s = self.get()) s->HandleRewardBasedVideoStarted(); };
    ev.onClosed = [self] { if (auto* s = self.get()) s->HandleRewardBasedVideoClosed(); };
    ev.onRewarded = [self](const std::string& t, double a) { if (auto* s = self.get()) s->HandleRewardBasedVideoRewarded(t, a); };
    ev.onLeavingApplication = [self] { if (auto* s = self.get()) s->HandleRewardBasedVideoLeftApplication(); };
    // The handlers go in before the first request, so that its result cannot arrive with nobody
    // listening.
    ads.setRewardedEvents(std::move(ev));
    RequestRewardBasedVideo();
}

void RewardAds::RequestRewardBasedVideo() { world().services().ads().loadRewarded(rewardedAdUnitId); }

void RewardAds::ShowRewardAD_Click() {
    auto& ads = world().services().ads();
    // With no video ready the press does nothing; a load or a retry started elsewhere has to
    // finish first.
    if (ads.isRewardedLoaded()) ads.showRewarded();
}

// The two flags always hold opposite values, so each call flips the TV. start leaves them true and
// false, so the first call shows the sleeping picture and the second the normal one. They flip
// even when the image is missing.
void RewardAds::ChanegeTV() {
    if (check1 && !check2) {
        check1 = false;
        check2 = true;
        if (auto* img = tvImg.get()) img->setPicture(kTvAsleep);
    } else if (!check1 && check2) {
        check1 = true;
        check2 = false;
        if (auto* img = tvImg.get()) img->setPicture(kTvOn);
    }
}

void RewardAds::HandleRewardBasedVideoLoaded() {
    plat::logInfo("ads: rewarded video loaded");
    // A loaded video ends the run of failures, so the next failure waits 5 s again. Dropping the
    // waiting retry keeps it from asking for another video on top of this one.
    failedLoads_ = 0;
    stopSequences("RetryLoad");
}

// One failure (no fill, no network) must not leave the TV dead for the rest of the run: ask
// again later, waiting longer after each failure so that an SDK with nothing to give is not
// pressed every frame.
void RewardAds::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    // The cap only stops the counter from growing without end; the delay is at its longest from
    // the fifth failure on.
    failedLoads_ = std::min(failedLoads_ + 1, 1000);
    const double delay = retryDelay(failedLoads_);
    plat::logWarning("ads: rewarded video failed to load: " + message + "; asking again in " +
                     std::to_string(static_cast<int>(delay)) + " s");
    // Replaces a retry that is still waiting, so two failures close together do not lead to two
    // requests.
    stopSequences("RetryLoad");
    startSequence(retryLoad(delay), "RetryLoad");
}

// Doubles once for each failure after the first, then cuts to the longest wait: 1 gives 5, 2 gives
// 10, 4 gives 40, and 5 reaches 80 and returns 60. The loop stops once the limit is reached, so a
// large count costs no extra rounds.
double RewardAds::retryDelay(int failures) {
    double delay = kFirstRetrySeconds;
    for (int i = 1; i < failures && delay < kLongestRetrySeconds; ++i) delay *= 2.0;
    return std::min(delay, kLongestRetrySeconds);
}

plat::Sequence RewardAds::retryLoad(double seconds) {
    co_await plat::wait(seconds);
    RequestRewardBasedVideo();
}

void RewardAds::HandleRewardBasedVideoOpened() { plat::logInfo("ads: rewarded video opening"); }

void RewardAds::HandleRewardBasedVideoStarted() {
    plat::logInfo("ads: rewarded video started");
    world().audio().pauseAll();
}

void RewardAds::HandleRewardBasedVideoClosed() {
    plat::logInfo("ads: rewarded video closed");
    world().audio().resumeAll();
    // Asks for the next video as soon as this one closes, so that it can be ready before the next
    // press.
    RequestRewardBasedVideo();
}

int RewardAds::unlockedPayoutSum() {
    const auto& types = ItemData::getCanTypeData();
    const auto& progress = ItemData::getCanData();
    int sum = 0;
    // Can types are numbered from 1 while the list counts from 0, so entry 0 is passed on as type
    // 1. Locked types add nothing.
    for (size_t i = 0; i < progress.size(); ++i)
        if (progress[i].openFlag) sum += state::canPayout(types, static_cast<int>(i) + 1, progress[i].curLevel);
    return sum;
}

void RewardAds::HandleRewardBasedVideoRewarded(const std::string&, double) {
    const int s = unlockedPayoutSum();
    // Draws 0, 1 or 2: 2 pays gold, 1 pays two diamonds and 0 pays one. With a payout sum of 350
    // the gold reward is 700.
    const int r = world().random().rangeExclusive(0, 3);
    // The pop-up and its text are optional here; the reward is paid even when either is missing.
    if (auto* popup = checkPopup.get()) popup->setActive(true);
    auto* text = rewardText.get();
    Player& player = PlayerData::getPlayer();
    if (r == 2) {
        if (text) text->text = std::to_string(2 * s) + "냥을 줄게!";
        counter::addSaturated(player.Gold, int64_t{2} * s);
    } else if (r == 1) {
        if (text) text->text = "다이아 2 개를 줄게!";
        counter::addSaturated(player.Dia, 2);
    } else {
        if (text) text->text = "다이아 1 개를 얻었다!";
        counter::addSaturated(player.Dia, 1);
    }
    // The reward arrives while the game is suspended under the video, when no frame saves: kept
    // at once, so closing the app before "닫기" keeps it.
    if (PlayerData* store = PlayerData::instance.get()) store->Save();
}

void RewardAds::HandleRewardBasedVideoLeftApplication() { plat::logInfo("ads: rewarded video left the application"); }
