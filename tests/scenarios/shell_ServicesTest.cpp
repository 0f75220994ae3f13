// The game-services account: one automatic sign-in per run, the two achievements and the
// leaderboard button.
#include "scenarios/ShellScene.h"

#include "services/GameServices.h"
#include "services/RankingBoard.h"

using shelltest::ShellScene;

namespace {

size_t countOf(const std::vector<std::string>& calls, const std::string& name) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
}

// Objects already marked for destruction are left out, so a duplicate that is on its way out
// doesn't count as a second one.
size_t objectsNamed(plat::World& w, const std::string& name) {
    size_t n = 0;
    w.forEachObject([&](plat::SceneObject& o) { n += o.name() == name && !o.pendingDestroy(); });
    return n;
}

}  // namespace

TEST(ShellGameServices, SignsInOnceAcrossTheScenes) {
    ShellScene s("signin-once");
    s.load();
    EXPECT_EQ(s.services->calls.front(), "initialize");
    EXPECT_TRUE(s.services->debugLog);
    EXPECT_EQ(countOf(s.services->calls, "authenticate"), 1u);
    s.click("Canvas/StartButton");   // a new player: the intro
    s.backend.runFrames(2);
    ASSERT_EQ(s.world.activeScene(), "TinlarkNIntro");
    // Goes straight to the play scene without clicking through the intro, since only the change of
    // scene matters here.
    s.world.loadSceneNow("GameScene");
    s.backend.runFrames(2);
    EXPECT_EQ(countOf(s.services->calls, "authenticate"), 1u);
    EXPECT_EQ(countOf(s.services->calls, "initialize"), 1u);
    EXPECT_EQ(objectsNamed(s.world, "GameServices"), 1u);
    ASSERT_TRUE(GameServices::gameServices);
    // No answer is given in this test, so the one request is still open after two scene changes.
    EXPECT_TRUE(GameServices::gameServices->waitingForSignIn);
}

TEST(ShellGameServices, NoSignInWhenAlreadySignedIn) {
    ShellScene s("signin-already");
    // Must be set before the load, because the automatic sign-in is decided while the first scene
    // starts.
    s.services->authenticated = true;
    s.load();
    EXPECT_EQ(countOf(s.services->calls, "authenticate"), 0u);
    EXPECT_FALSE(GameServices::gameServices->waitingForSignIn);
}

TEST(ShellGameServices, AchievementsCountOnlyTheReportsThatSucceed) {
    ShellScene s("achievements");
    ShellScene::returningPlayer();
    s.load("GameScene");
    // The sign-in request is the first one waiting. Unless it is answered here, the answers below
    // would not both go to the two achievement reports.
    s.services->answerNext(true);   // the automatic sign-in
    s.click("AchievementButton");
    s.click("AchievementPopup/Dialog/WelcomeAchievementButton");
    s.click("AchievementPopup/Dialog/LostTinlarkAchievementButton");
    ASSERT_EQ(s.services->progressReports.size(), 2u);
    EXPECT_EQ(s.services->progressReports[0].id, GameSettings::current().achievementId);
    EXPECT_EQ(s.services->progressReports[1].id, GameSettings::current().achievement2Id);
    EXPECT_EQ(s.services->progressReports[0].percent, 100.0);
    EXPECT_EQ(s.services->progressReports[1].percent, 100.0);
    // One success and one failure: the counter must end at 1, although two reports were sent.
    s.services->answerNext(true);
    s.services->answerNext(false);
    s.backend.runFrames(1);
    EXPECT_EQ(GameServices::gameServices->nAchievement, 1);
}

TEST(ShellLeaderboard, ReportsTheBestRunThenShowsTheBoard) {
    struct Case {
        const char* what;
        int bestCan;
        bool signIn;
        bool report;
        int64_t reported;   // -1: nothing reported
    };
    // A float holds whole numbers exactly only up to 2^24 = 16777216. The next one, 16777217, lies
    // halfway between two floats and rounds to the even one, 16777216, which is what the last row
    // expects.
    const Case cases[] = {
        {"report succeeds", 37, true, true, 37},
        {"report fails", 37, true, false, 37},
        {"sign-in fails", 37, false, false, -1},
        {"through a 32-bit float", 16777217, true, true, 16777216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // c is a reference into the array, so the subtraction gives the row's index, 0 to 3; a
        // copy would break it.
        ShellScene s(std::string("leaderboard-") + std::to_string(&c - cases));
        ShellScene::returningPlayer();
        s.load("GameScene");
        // With this answer the player stays signed out, so the button has to ask for a sign-in of
        // its own.
        s.services->answerNext(false);   // the automatic sign-in fails: not retried
        s.backend.runFrames(1);
        ShellScene::player().bestCan = c.bestCan;
        // Drops the calls made at startup, so the comparison below sees only what the button
        // caused.
        s.services->calls.clear();

        s.click("LeaderboardButton");
        EXPECT_EQ(s.services->calls, (std::vector<std::string>{"activate", "authenticate"}));
        EXPECT_TRUE(s.backend.logged("눌림"));
        s.services->answerNext(c.signIn);
        s.backend.runFrames(1);
        // A failed sign-in ends the chain: no score is sent, no request is left waiting and no
        // board opens.
        if (c.reported < 0) {
            EXPECT_TRUE(s.services->scoreReports.empty());
            EXPECT_EQ(s.services->pendingCount(), 0u);
            EXPECT_TRUE(s.services->leaderboardsShown.empty());
            continue;
        }
        ASSERT_EQ(s.services->scoreReports.size(), 1u);
        EXPECT_EQ(s.services->scoreReports[0].score, c.reported);
        EXPECT_EQ(s.services->scoreReports[0].board, GameSettings::current().leaderboardId);
        EXPECT_TRUE(s.services->leaderboardsShown.empty());   // only after the report's answer
        s.services->answerNext(c.report);
        s.backend.runFrames(1);
        // The board opens whether or not the report succeeded, as the row with a failed report
        // reaches this line too.
        EXPECT_EQ(s.services->leaderboardsShown, (std::vector<std::string>{GameSettings::current().leaderboardId}));
    }
}
