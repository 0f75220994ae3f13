// The play scene with the desktop services the program installs: the rewarded video plays over
// the game and pays, the banner strip follows the game-over dialog, the leaderboard shows the
// local best runs.
#include "scenarios/ShellScene.h"

#include "app/DesktopServices.h"
#include "app/Settings.h"
#include "play/MainGameControl.h"
#include "services/RewardCoolTime.h"

using shelltest::ShellScene;

namespace {

// Fixture for a scene run with the desktop services. Installed settings are shared by the whole
// process rather than owned by the scene, so the constructor puts them in place and the destructor
// has to put them back.
struct DesktopScene : ShellScene {
    explicit DesktopScene(const std::string& name) : ShellScene(name) {
        Settings settings;
        // The length is in seconds. The tests run 1.2 seconds after the video starts, which passes
        // the end of a one-second video with 0.2 to spare; a longer video here needs longer waits
        // there.
        settings.desktop.adVideoSeconds = 1.f;
        // Installed before the services, so anything they read while being set up already has the
        // short video.
        settings.install();
        installDesktopServices(world);
    }
    // A default Settings is installed over the short-video one, which would otherwise stay in
    // force for the next test in this process.
    ~DesktopScene() { Settings{}.install(); }
};

}  // namespace

TEST(ShellDesktop, RewardedVideoPlaysOverTheGameAndPays) {
    DesktopScene s("desktop-video");
    ShellScene::returningPlayer();
    s.load("GameScene");
    s.backend.runFrames(2);   // the first video loads
    // Taken before the click, because the reward is checked as a rise over these balances.
    const int gold = ShellScene::player().Gold, dia = ShellScene::player().Dia;

    s.click("RewardAdTV/RewardAdButton");
    ASSERT_TRUE(s.shown("RewardedVideo"));
    s.backend.runFrames(1);   // the video's start arrives between frames
    EXPECT_TRUE(s.world.audio().allPaused());
    s.backend.runSeconds(1.2);
    s.click("RewardedVideo/AdCloseButton");
    s.backend.runFrames(2);

    EXPECT_FALSE(s.shown("RewardedVideo"));
    EXPECT_FALSE(s.world.audio().allPaused());
    ASSERT_TRUE(s.shown("RewardPopup"));
    // A rise in either balance is enough, so the check holds whichever of the two the reward pays.
    EXPECT_TRUE(ShellScene::player().Gold > gold || ShellScene::player().Dia > dia);
    EXPECT_TRUE(s.world.services().ads().isRewardedLoaded());   // the next one is ready
    // A loaded video is not sufficient for another showing: the button's own cool time still
    // refuses while the next video is ready.
    EXPECT_FALSE(s.find("RewardAdTV/RewardAdButton")->getComponent<RewardCoolTime>()->canShowAD);
}

TEST(ShellDesktop, BannerStripFollowsTheGameOverDialog) {
    DesktopScene s("desktop-banner");
    ShellScene::returningPlayer();
    // The empty life count is set before the load, so the scene itself reaches game over within
    // the three frames and no play is needed.
    ShellScene::player().Life = 0;
    s.load("GameScene");
    s.backend.runFrames(3);
    ASSERT_TRUE(s.shown("GameOverPopup"));
    EXPECT_TRUE(s.shown("AdBanner/Strip"));
    ShellScene::player().Gold = 500;
    s.click("GameOverPopup/Back/AdButton");
    EXPECT_FALSE(s.shown("GameOverPopup"));
    EXPECT_FALSE(s.shown("AdBanner/Strip"));

    // The banner has loaded: the next game over draws its first frame with the strip.
    s.find("GameManager")->getComponent<MainGameControl>()->showGameOver();
    // No frame is run between the call and these checks, so dialog and strip must both be up when
    // showGameOver returns.
    EXPECT_TRUE(s.shown("GameOverPopup"));
    EXPECT_TRUE(s.shown("AdBanner/Strip"));
}

TEST(ShellDesktop, LeaderboardShowsTheLocalBestRun) {
    DesktopScene s("desktop-leaderboard");
    ShellScene::returningPlayer();
    s.load("GameScene");
    // Set after the scene has loaded, so the row has to show the value held when the button is
    // pressed, not one read at load.
    ShellScene::player().bestCan = 37;
    s.click("LeaderboardButton");
    s.backend.runFrames(3);   // sign-in, report, then the screen
    ASSERT_TRUE(s.shown("LeaderboardScreen"));
    // The Korean text reads "1st place, 37 pieces": the rank, then the reported bestCan.
    EXPECT_EQ(s.text("LeaderboardScreen/Panel/Scores/Row1"), "1위   37개");
    s.click("LeaderboardScreen/Panel/LeaderboardCloseButton");
    EXPECT_FALSE(s.shown("LeaderboardScreen"));
}

namespace {

// A pop-up or screen over play, and how a player gets it up and away again.
struct OverPlay {
    // Becomes part of both the scene's name and the GoogleTest case name, so it must be unique in
    // the table and use only letters, digits and underscores.
    const char* name;
    // Must return with shownPath already visible, since the test asserts that straight after the
    // call. Entries therefore run whatever frames they need themselves; a lambda fits this plain
    // pointer only while it captures nothing.
    void (*open)(DesktopScene&);
    const char* shownPath;
    const char* closePath;
};
// GoogleTest finds this overload by the argument's type and prints the name instead of the
// struct's raw bytes.
void PrintTo(const OverPlay& c, std::ostream* os) { *os << c.name; }

class ShellHeldUnder : public ::testing::TestWithParam<OverPlay> {};

const OverPlay kOverPlay[] = {
    {"quit", [](DesktopScene& s) { s.backend.backKey(); s.backend.runFrames(2); }, "QuitPopup",
     "QuitPopup/Dialog/QuitCancelButton"},
    {"reward",
     [](DesktopScene& s) {
         // The reward pop-up is reached through a whole video: one frame for its start, 1.2
         // seconds to pass its end, the close button, then two frames for the pop-up.
         s.click("RewardAdTV/RewardAdButton");
         s.backend.runFrames(1);
         s.backend.runSeconds(1.2);
         s.click("RewardedVideo/AdCloseButton");
         s.backend.runFrames(2);
     },
     "RewardPopup", "RewardPopup/RewardCloseButton"},
    {"achievements", [](DesktopScene& s) { s.click("AchievementButton"); }, "AchievementPopup",
     "AchievementPopup/Dialog/AchievementCloseButton"},
    {"leaderboard", [](DesktopScene& s) { s.click("LeaderboardButton"); s.backend.runFrames(3); },
     "LeaderboardScreen", "LeaderboardScreen/Panel/LeaderboardCloseButton"},
};

// Taps the can at its ring's position and runs two frames, so the tap has been handled before the
// caller checks. A failed ASSERT here leaves just this helper; the calling test goes on.
void tapCan(DesktopScene& s) {
    plat::SceneObject* ring = s.world.findWithTag("CanRing");
    ASSERT_NE(ring, nullptr);
    s.backend.tapWorld(ring->worldPosition());
    s.backend.runFrames(2);
}

}  // namespace

// The same tap is made twice, under the pop-up and after closing it. The second one winning shows
// that the first failed because play was held, not because it missed the can.
TEST_P(ShellHeldUnder, FifteenSecondsCostNoHeartTheCanStaysShutAndPlayGoesOnAfter) {
    const OverPlay& c = GetParam();
    DesktopScene s(std::string("held-under-") + c.name);
    ShellScene::returningPlayer();
    s.load("GameScene");
    plat::SceneObject* gm = s.find("GameManager");
    auto* control = gm->getComponent<MainGameControl>();
    // Without a served can and running play, the tap under the pop-up would fail for the wrong
    // reason.
    ASSERT_TRUE(s.runUntil([&] { return control->servedCan() != 0 && control->playRunning(); }, 10.0));
    s.backend.runSeconds(0.6);

    c.open(s);
    ASSERT_TRUE(s.shown(c.shownPath));
    // Read after opening, because the reward entry may have paid gold on the way to its pop-up.
    const int gold = ShellScene::player().Gold;
    // Longer than an unattended paw needs: at most 10 seconds of pause, about a quarter second of
    // descent, 1 of hover and 3 of wiggle, some 14.3 in all. Running play would have lost a heart
    // by then.
    s.backend.runSeconds(15.0);
    EXPECT_EQ(ShellScene::player().Life, 5);
    tapCan(s);
    EXPECT_TRUE(s.shown(c.shownPath));
    EXPECT_FALSE(control->servingWon());
    EXPECT_EQ(ShellScene::player().Gold, gold);

    s.click(c.closePath);
    EXPECT_FALSE(s.shown(c.shownPath));
    s.backend.runSeconds(0.6);
    tapCan(s);
    EXPECT_TRUE(control->servingWon());
}

INSTANTIATE_TEST_SUITE_P(PopUps, ShellHeldUnder, ::testing::ValuesIn(kOverPlay),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(ShellDesktop, AVideosRewardIsKeptWhenTheAppIsGoneBeforeItsCloseButton) {
    // Both scenes use this one name, which is how the second finds the data the first one saved.
    const std::string name = "desktop-video-kept";
    int gold = 0, dia = 0;
    {
        DesktopScene s(name);
        ShellScene::returningPlayer();
        s.load("GameScene");
        s.backend.runFrames(2);   // the first video loads
        gold = ShellScene::player().Gold;
        dia = ShellScene::player().Dia;
        s.click("RewardAdTV/RewardAdButton");
        s.backend.runFrames(1);
        s.backend.runSeconds(1.2);   // watched to its end; the reward is paid under the video
        ASSERT_TRUE(ShellScene::player().Gold > gold || ShellScene::player().Dia > dia);
        // Read again after the payment: these raised balances, not the starting ones, are what the
        // next start must bring back.
        gold = ShellScene::player().Gold;
        dia = ShellScene::player().Dia;
        // Swiped away: the process ends without another frame and without a quit.
    }
    // The inner scope has already destroyed the first scene, so this one can get the balances only
    // from the kept data.
    ShellScene again(name, /*keepData=*/true);
    again.load("GameScene");
    EXPECT_EQ(ShellScene::player().Gold, gold);
    EXPECT_EQ(ShellScene::player().Dia, dia);
}

TEST(ShellDesktop, LeaderboardKeepsOneRowWithTheBestOfThreeSubmissions) {
    DesktopScene s("desktop-leaderboard-best");
    ShellScene::returningPlayer();
    s.load("GameScene");
    // The order covers both directions: 37 must replace 12, and the later 20 must leave 37
    // standing.
    for (int best : {12, 37, 20}) {
        ShellScene::player().bestCan = best;
        s.click("LeaderboardButton");
        s.backend.runFrames(3);   // sign-in, report, then the screen
        ASSERT_TRUE(s.shown("LeaderboardScreen"));
        s.click("LeaderboardScreen/Panel/LeaderboardCloseButton");
    }
    s.click("LeaderboardButton");
    s.backend.runFrames(3);
    ASSERT_TRUE(s.shown("LeaderboardScreen"));
    plat::SceneObject* rows = s.find("LeaderboardScreen/Panel/Scores");
    ASSERT_NE(rows, nullptr);
    // A single child means the submissions share one row instead of adding a row each.
    EXPECT_EQ(rows->childCount(), 1u);
    EXPECT_EQ(s.text("LeaderboardScreen/Panel/Scores/Row1"), "1위   37개");
}
