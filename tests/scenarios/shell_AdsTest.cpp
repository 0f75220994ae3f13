// The rewarded video on the TV (load, show, the SDK's events, the payout, the TV picture), the ad
// button's cool-down, and the banner that shows with the game-over dialog.
#include "scenarios/ShellScene.h"

#include "play/MainGameControl.h"
#include "platform/Random.h"
#include "services/BannerAds.h"
#include "services/RewardAds.h"
#include "services/RewardCoolTime.h"

using shelltest::ShellScene;

namespace {

constexpr const char* kAdButton = "RewardAdTV/RewardAdButton";

RewardAds& rewardAds(ShellScene& s) { return *s.find("RewardAdTV")->getComponent<RewardAds>(); }
RewardCoolTime& coolTime(ShellScene& s) { return *s.find(kAdButton)->getComponent<RewardCoolTime>(); }
std::string tvPicture(ShellScene& s) { return s.find("RewardAdTV")->getComponent<plat::Image>()->picture.path; }

// A seed whose first draw of 0, 1, 2 is `r`: the reward handler is the first to draw in the frame
// its event arrives in.
uint64_t seedDrawing(int r) {
    for (uint64_t seed = 1;; ++seed)
        if (plat::Random(seed).rangeExclusive(0, 3) == r) return seed;
}

void reward(ShellScene& s, int r) {
    s.world.random().setSeed(seedDrawing(r));
    s.ads->fireRewarded();
    s.backend.runFrames(1);
}

size_t audioOps(ShellScene& s, const std::string& op) { return s.backend.audioCount(op); }

}  // namespace

TEST(ShellRewardedVideo, PayoutFollowsTheUnlockedCansAndTheDraw) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> unlocked;   // (type index, level)
        int r;
    };
    const Case cases[] = {
        {"touch at level 1, gold", {{0, 1}}, 2},
        {"touch at level 10 and slice at level 3, gold", {{0, 10}, {1, 3}}, 2},
        {"two diamonds", {{0, 1}}, 1},
        {"one diamond", {{0, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellScene s(std::string("reward-") + std::to_string(&c - cases));
        ShellScene::returningPlayer();
        s.load("GameScene");
        auto& cans = ItemData::getCanData();
        const auto& table = ItemData::getCanTypeData();
        int sum = 0;
        for (auto& can : cans) can.openFlag = false;
        for (auto [type, level] : c.unlocked) {
            cans[type].openFlag = true;
            cans[type].curLevel = level;
            sum += table[type].levelGold[level - 1];
        }
        Player& p = ShellScene::player();
        const int gold = p.Gold, dia = p.Dia;

        reward(s, c.r);

        ASSERT_TRUE(s.shown("RewardPopup"));
        const std::string text = s.text("RewardPopup/Box/RewardText");
        if (c.r == 2) {
            EXPECT_EQ(p.Gold, gold + 2 * sum);
            EXPECT_EQ(text, std::to_string(2 * sum) + "냥을 줄게!");
            EXPECT_EQ(p.Dia, dia);
        } else {
            EXPECT_EQ(p.Dia, dia + (c.r == 1 ? 2 : 1));
            EXPECT_EQ(text, c.r == 1 ? "다이아 2 개를 줄게!" : "다이아 1 개를 얻었다!");
            EXPECT_EQ(p.Gold, gold);
        }
        s.click("RewardPopup/RewardCloseButton");
        EXPECT_FALSE(s.shown("RewardPopup"));
    }
    // The touch can pays 9 a can at level 1, so watching with only it unlocked pays 18.
    EXPECT_EQ(ItemData::getCanTypeData()[0].levelGold[0] * 2, 18);
}

TEST(ShellRewardedVideo, ShowsOnlyALoadedVideoAndPausesTheAudioWhileItPlays) {
    ShellScene s("video-flow");
    GameSettings::current().coolTime = 3.f;
    ShellScene::returningPlayer();
    s.load("GameScene");
    EXPECT_EQ(s.ads->applicationId, GameSettings::current().adsApplicationId);
    EXPECT_EQ(s.ads->rewardedAdUnit, GameSettings::current().rewardedAdUnitId);
    EXPECT_EQ(s.ads->callCount("loadRewarded"), 1u);

    // Nothing loaded yet: the press does nothing at all.
    s.click(kAdButton);
    EXPECT_EQ(s.ads->callCount("showRewarded"), 0u);
    EXPECT_TRUE(coolTime(s).canShowAD);
    EXPECT_EQ(tvPicture(s), RewardAds::kTvOn);

    s.ads->fireLoaded();
    s.backend.runFrames(1);
    EXPECT_TRUE(s.backend.logged("rewarded video loaded"));
    s.click(kAdButton);
    EXPECT_EQ(s.ads->callCount("showRewarded"), 1u);
    EXPECT_FALSE(coolTime(s).canShowAD);
    EXPECT_EQ(tvPicture(s), RewardAds::kTvAsleep);

    s.ads->fireOpening();
    s.ads->fireStarted();
    s.backend.runFrames(1);
    EXPECT_EQ(audioOps(s, "pauseAll"), 1u);
    EXPECT_TRUE(s.world.audio().allPaused());

    // Closed without the reward: the audio comes back and the next video is asked for.
    s.ads->fireClosed();
    s.backend.runFrames(1);
    EXPECT_EQ(audioOps(s, "resumeAll"), 1u);
    EXPECT_FALSE(s.world.audio().allPaused());
    EXPECT_EQ(s.ads->callCount("loadRewarded"), 2u);
    EXPECT_FALSE(s.shown("RewardPopup"));

    // A loaded video during the cool-down is refused.
    s.ads->fireLoaded();
    s.backend.runFrames(1);
    s.click(kAdButton);
    EXPECT_EQ(s.ads->callCount("showRewarded"), 1u);
    EXPECT_TRUE(s.backend.logged("아직 스킬을 사용할 수 없습니다."));
}

TEST(ShellRewardedVideo, FailedLoadIsRetriedWithAGrowingDelayAndTheNextPressPlays) {
    ShellScene s("video-failed");
    ShellScene::returningPlayer();
    ShellScene::player().Life = 1000;   // minutes of play pass with the paw taking cans: no game over
    s.load("GameScene");
    ASSERT_EQ(s.ads->callCount("loadRewarded"), 1u);

    // Each failure in a row waits longer before the next request, up to a minute.
    const double delays[] = {5, 10, 20, 40, 60, 60};
    for (double delay : delays) {
        SCOPED_TRACE(delay);
        const size_t before = s.ads->callCount("loadRewarded");
        s.ads->fireFailedToLoad("No fill");
        s.backend.runFrames(1);   // the event arrives
        // Nothing is loaded meanwhile: a press stays silent and changes nothing.
        s.click(kAdButton);
        EXPECT_EQ(s.ads->callCount("showRewarded"), 0u);
        EXPECT_TRUE(coolTime(s).canShowAD);
        EXPECT_EQ(tvPicture(s), RewardAds::kTvOn);
        EXPECT_FALSE(s.shown("RewardPopup"));
        s.backend.runSeconds(delay - 0.2);
        EXPECT_EQ(s.ads->callCount("loadRewarded"), before) << "asked again too early";
        s.backend.runSeconds(0.3);
        EXPECT_EQ(s.ads->callCount("loadRewarded"), before + 1);
    }
    EXPECT_TRUE(s.backend.logged("rewarded video failed to load: No fill"));

    // This time it loads: the press plays it, and a later failure starts again from 5 s.
    s.ads->fireLoaded();
    s.backend.runFrames(1);
    s.click(kAdButton);
    EXPECT_EQ(s.ads->callCount("showRewarded"), 1u);
    const size_t before = s.ads->callCount("loadRewarded");
    s.ads->fireFailedToLoad("No fill");
    s.backend.runSeconds(5.2);
    EXPECT_EQ(s.ads->callCount("loadRewarded"), before + 1);
}

TEST(ShellCoolTime, CountsDownEverySecondAndThenTakesPressesAgain) {
    ShellScene s("cooltime");
    GameSettings::current().coolTime = 3.f;
    ShellScene::returningPlayer();
    s.load("GameScene");
    RewardCoolTime& cool = coolTime(s);
    EXPECT_FLOAT_EQ(cool.coolTime, 3.f);
    EXPECT_FLOAT_EQ(cool.adButFilter->fillAmount(), 0.f);
    s.ads->fireLoaded();
    s.backend.runFrames(1);
    s.click(kAdButton);
    ASSERT_FALSE(cool.canShowAD);
    EXPECT_GT(cool.adButFilter->fillAmount(), 0.9f);

    // The counter: 3 at the press, then one step a second down to 0.
    std::vector<std::string> shown{s.text(std::string(kAdButton) + "/CoolTimeCounter")};
    for (int i = 0; i < 5 * 60; ++i) {
        s.backend.runFrames(1);
        const std::string t = cool.coolTimeCounter->text;
        if (t != shown.back()) shown.push_back(t);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_TRUE(cool.canShowAD);
    EXPECT_FLOAT_EQ(cool.adButFilter->fillAmount(), 0.f);
    EXPECT_EQ(tvPicture(s), RewardAds::kTvOn);   // awake again
    EXPECT_FALSE(s.shown(std::string(kAdButton) + "/CoolTimeCounter"));

    s.ads->fireLoaded();
    s.backend.runFrames(1);
    s.click(kAdButton);
    EXPECT_EQ(s.ads->callCount("showRewarded"), 2u);
    EXPECT_FALSE(cool.canShowAD);
}

TEST(ShellCoolTime, SecondPressIsRefusedUntilTheFillHasRunOut) {
    ShellScene s("cooltime-refused");
    ShellScene::returningPlayer();
    s.load("GameScene");
    RewardCoolTime& cool = coolTime(s);
    cool.coolTime = 2.f;
    cool.UseSkill();
    cool.UseSkill();
    EXPECT_TRUE(s.backend.logged("아직 스킬을 사용할 수 없습니다."));
    EXPECT_EQ(cool.currentCoolTime, 2.f);   // the refused press changed nothing
    // Smoothed frames of 1/60 s: about 120 of them empty the fill.
    EXPECT_FALSE(s.runUntil([&] { return cool.canShowAD; }, 1.9));
    EXPECT_TRUE(s.runUntil([&] { return cool.canShowAD; }, 0.3));
}

TEST(ShellRewardedVideo, TvPictureAlternatesStartingAsleep) {
    ShellScene s("tv");
    ShellScene::returningPlayer();
    s.load("GameScene");
    RewardAds& ads = rewardAds(s);
    ASSERT_EQ(ads.watchAD.get(), s.world.findWithTag("RewardAdTV"));
    for (const char* expected : {RewardAds::kTvAsleep, RewardAds::kTvOn, RewardAds::kTvAsleep}) {
        ads.ChanegeTV();
        EXPECT_EQ(tvPicture(s), expected);
    }
    // Any other state of the two flags leaves the picture alone.
    ads.check1 = ads.check2 = true;
    ads.ChanegeTV();
    EXPECT_EQ(tvPicture(s), RewardAds::kTvAsleep);
}

TEST(ShellBanner, ShownOncePerGameOverAndHiddenWhenTheDialogCloses) {
    ShellScene s("banner");
    ShellScene::returningPlayer();
    ShellScene::player().Life = 0;   // the dialog opens at once
    s.load("GameScene");
    s.backend.runFrames(3);
    auto* popup = s.find("GameOverPopup");
    ASSERT_TRUE(popup && popup->activeSelf());
    ASSERT_EQ(s.ads->callCount("createBanner"), 1u);
    const auto& banner = s.ads->banners.begin()->second;
    EXPECT_EQ(banner.adUnit, GameSettings::current().bannerAdUnitId);
    EXPECT_EQ(banner.position, plat::BannerPosition::Bottom);
    EXPECT_EQ(banner.size.width, 0.f);   // the full screen width
    EXPECT_EQ(s.ads->callCount("loadBanner"), 1u);
    EXPECT_EQ(s.ads->callCount("showBanner"), 1u);
    EXPECT_TRUE(banner.shown);
    s.backend.runSeconds(2.0);
    EXPECT_EQ(s.ads->callCount("showBanner"), 1u);

    // Continue for 500 gold: the dialog closes, the banner goes.
    ShellScene::player().Gold = 500;
    s.click("GameOverPopup/Back/AdButton");
    ASSERT_FALSE(popup->activeSelf());
    EXPECT_FALSE(banner.shown);
    EXPECT_EQ(s.ads->callCount("hideBanner"), 1u);

    // The next game over shows the same banner again.
    s.find("GameManager")->getComponent<MainGameControl>()->showGameOver();
    s.backend.runFrames(2);
    EXPECT_EQ(s.ads->callCount("showBanner"), 2u);
    EXPECT_TRUE(banner.shown);
    EXPECT_EQ(s.ads->callCount("createBanner"), 1u);
}

TEST(ShellCoolTime, AFractionalCoolDownNeverCountsBelowZeroAndOneCounterRunsAtATime) {
    ShellScene s("cooltime-fraction");
    GameSettings::current().coolTime = 2.5f;
    ShellScene::returningPlayer();
    s.load("GameScene");
    RewardCoolTime& cool = coolTime(s);
    std::vector<std::string> shown;
    auto watch = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            s.backend.runFrames(1);
            const std::string t = cool.coolTimeCounter->text;
            if (shown.empty() || t != shown.back()) shown.push_back(t);
        }
    };
    s.ads->fireLoaded();
    s.backend.runFrames(1);
    s.click(kAdButton);
    // The fill runs out at 2.5 s, before the counter's third step: a press then starts the next
    // cool-down while the first counter would still be running.
    ASSERT_TRUE(s.runUntil([&] { return cool.canShowAD; }, 3.0));
    s.ads->fireLoaded();
    s.backend.runFrames(1);
    s.click(kAdButton);
    ASSERT_FALSE(cool.canShowAD);
    shown.clear();
    watch(5.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"2.5", "1.5", "0.5", "0"}));
}

TEST(ShellBanner, ShownInTheFrameTheDialogFirstDraws) {
    ShellScene s("banner-first-frame");
    ShellScene::returningPlayer();
    ShellScene::player().Life = 1;
    s.load("GameScene");
    // Left alone, the paw takes the can and the last heart with it: the dialog opens from inside
    // a timed sequence, late in its frame.
    plat::SceneObject* popup = s.find("GameOverPopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(s.runUntil([&] { return popup->activeSelf(); }, 60.0)) << "no game over";
    // The frame has been drawn with the dialog: the banner was asked for in it.
    ASSERT_EQ(s.ads->callCount("showBanner"), 1u);
    EXPECT_TRUE(s.ads->banners.begin()->second.shown);
    EXPECT_TRUE(popup->getComponent<BannerAds>()->showing());

    // The same after a continue: the next game over shows the banner with its first frame.
    ShellScene::player().Gold = 500;
    s.click("GameOverPopup/Back/AdButton");
    ASSERT_FALSE(popup->activeSelf());
    ShellScene::player().Life = 1;
    ASSERT_TRUE(s.runUntil([&] { return popup->activeSelf(); }, 60.0)) << "no second game over";
    EXPECT_EQ(s.ads->callCount("showBanner"), 2u);
    EXPECT_TRUE(s.ads->banners.begin()->second.shown);
}
