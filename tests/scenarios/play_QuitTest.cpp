// A quit at an awkward moment, then a start on the same data directory: the second run resumes
// the run the first one was playing, never one that mixes two moments.
#include "scenarios/PlayScene.h"

using playtest::PlayScene;

namespace {

// Can types count from 1 while the list counts from 0, so type 2 (slice) leaves only cans[1] open
// and closes the rest. It changes the loaded list, so call it after start() and before the deal
// that the test depends on.
void onlyType(int type) {
    auto& cans = PlayScene::cans();
    for (size_t i = 0; i < cans.size(); ++i) cans[i].openFlag = static_cast<int>(i) + 1 == type;
}

// The application ends here: the run loops tell the components, the stores keep what changed.
void quit(PlayScene& s) { s.world.notifyApplicationQuit(); }

// Loses the slice can being served (started on the ring, let go beside the end point).
void loseSlice(PlayScene& s) {
    s.pressTag("CanRing");
    s.moveTo({0.f, 3.f});
    s.release();
}

// Needs a player with one heart left, because it loses a single can; both callers set Life to 1
// first. A failed ASSERT in here returns from this helper only, not from the test that called it.
void reachGameOver(PlayScene& s) {
    onlyType(MainGameControl::slice);
    ASSERT_TRUE(s.waitForServing());
    loseSlice(s);
    // The dialog comes 2.5 s after the loss, so 3 s leaves half a second of slack.
    ASSERT_TRUE(s.runUntil([&] { return s.gameOverShown(); }, 3.0));
}

}  // namespace

// The inner block destroys the first scene before the second opens the same directory. The last
// constructor argument decides whether the directory's data is kept: false for the first run, true
// for the resumed one.
TEST(PlayQuit, APaidCatIsNotDealtOrPaidAgain) {
    {
        PlayScene s("quit_paid", 7, false);
        PlayScene::returningPlayer();
        s.start();
        ASSERT_TRUE(s.waitForServing());
        s.tapTag("CanRing");
        ASSERT_EQ(PlayScene::player().Gold, 9);
        // The coins arrive with the tap, but a served cat takes about 3.5 s to leave, so one
        // second in, payment and departure are still apart.
        s.backend.runSeconds(1.0);   // the cat is still eating
        quit(s);
    }
    PlayScene s("quit_paid", 7, true);
    s.start();
    EXPECT_EQ(PlayScene::player().Gold, 9);
    EXPECT_EQ(PlayScene::player().curCan, 1);
    EXPECT_EQ(PlayScene::player().catNum, 1);
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.text(s.manager().catNumText), "1/3");
    // Stage 1 has three cats and one is served, so two remain to be dealt.
    EXPECT_EQ(s.guests().catNumbers().size(), 2u);
}

TEST(PlayQuit, ATreatsCatsStayServed) {
    {
        PlayScene s("quit_treat", 7, false);
        PlayScene::returningPlayer();
        PlayScene::player().stage = 3;
        PlayScene::player().catNum = 0;
        PlayScene::player().maxCatNum = 7;
        s.start();
        PlayScene::item("GreatChuhr").possession = 1;
        s.find("ItemButtonDiaCh")->getComponent<plat::Button>()->interactable = true;
        ASSERT_TRUE(s.waitForServing());
        s.click("ItemButtonDiaCh");
        ASSERT_EQ(PlayScene::item("GreatChuhr").possession, 0);
        s.backend.runSeconds(1.0);   // the five still eat at the counter
        quit(s);
    }
    PlayScene s("quit_treat", 7, true);
    s.start();
    EXPECT_EQ(PlayScene::item("GreatChuhr").possession, 0);
    // One treat serves five cats at once: catNum goes from 0 to 5, and 7 - 5 leaves the two guests
    // checked below.
    EXPECT_EQ(PlayScene::player().curCan, 5);
    EXPECT_EQ(PlayScene::player().catNum, 5);
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.text(s.manager().catNumText), "5/7");
    EXPECT_EQ(s.guests().catNumbers().size(), 2u);
}

TEST(PlayQuit, RightAfterARestartFromScratchTheNewRunStartsAtStageOne) {
    {
        PlayScene s("quit_restart", 7, false);
        PlayScene::returningPlayer();
        PlayScene::player().Life = 1;
        PlayScene::player().stage = 6;
        PlayScene::player().catNum = 4;
        // Stage n has 2n + 1 cats, so stage 6 has 13. After the restart all three numbers must
        // have changed together to 1, 0 and 3; a leftover 4 or 13 would mean a mixed save.
        PlayScene::player().maxCatNum = 13;
        s.start();
        reachGameOver(s);
        s.click("GameOverPopup/Back/RestartButton");
        s.click("GameOverPopup/Back/Dialog/Yes");
        s.backend.runSeconds(0.2);
        quit(s);
    }
    PlayScene s("quit_restart", 7, true);
    s.start();
    EXPECT_EQ(PlayScene::player().stage, 1);
    EXPECT_EQ(PlayScene::player().catNum, 0);
    EXPECT_EQ(PlayScene::player().maxCatNum, 3);
    EXPECT_EQ(PlayScene::player().Gold, 3000);
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.manager().curStage, 1);
    EXPECT_EQ(s.text(s.manager().catNumText), "0/3");
}

TEST(PlayQuit, RightAfterAContinueTheStageIsReplayedFromItsFirstCat) {
    {
        PlayScene s("quit_continue", 7, false);
        PlayScene::returningPlayer();
        PlayScene::player().Life = 1;
        PlayScene::player().stage = 2;
        PlayScene::player().catNum = 3;
        PlayScene::player().maxCatNum = 5;
        s.start();
        reachGameOver(s);
        // Set only once the game over shows; the continue uses up all 500, so the resumed run must
        // find 0 along with the refilled hearts.
        PlayScene::player().Gold = 500;
        s.click("GameOverPopup/Back/AdButton");
        s.backend.runSeconds(0.2);
        quit(s);
    }
    PlayScene s("quit_continue", 7, true);
    s.start();
    EXPECT_EQ(PlayScene::player().Gold, 0);
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_EQ(PlayScene::player().stage, 2);
    // The three cats served before the game over no longer count, so all five of stage 2 are dealt
    // again.
    EXPECT_EQ(PlayScene::player().catNum, 0);
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.text(s.manager().catNumText), "0/5");
    EXPECT_EQ(s.guests().catNumbers().size(), 5u);
}

TEST(PlayQuit, TheLastHeartCountsTheGameOverBeforeItsDialogShows) {
    {
        PlayScene s("quit_broken", 7, false);
        PlayScene::returningPlayer();
        PlayScene::player().Life = 1;
        s.start();
        onlyType(MainGameControl::slice);
        ASSERT_TRUE(s.waitForServing());
        loseSlice(s);
        // Counted as soon as the can is lost, so the resumed run must still read 1 and not count
        // the same game over twice.
        EXPECT_EQ(PlayScene::player().brokenheart, 1);
        s.backend.runSeconds(1.0);   // the dialog is 2.5 s away
        ASSERT_FALSE(s.gameOverShown());
        quit(s);
    }
    PlayScene s("quit_broken", 7, true);
    s.start();
    // Checked straight after start(), without waiting out the 2.5 s again.
    EXPECT_TRUE(s.gameOverShown());
    EXPECT_EQ(PlayScene::player().Life, 0);
    EXPECT_EQ(PlayScene::player().brokenheart, 1);
}

TEST(PlayQuit, TheQuitItselfKeepsWhatChangedSinceTheLastFrame) {
    {
        PlayScene s("quit_last_change", 7, false);
        PlayScene::returningPlayer();
        s.start();
        // No frame runs between these two changes and the quit, so the per-frame save cannot have
        // written them; only the quit's own save can.
        PlayScene::player().Gold = 1234;   // after the frame's save, before the next frame
        PlayScene::item("GoldChuhr").possession = 3;
        quit(s);
    }
    PlayScene s("quit_last_change", 7, true);
    s.start();
    EXPECT_EQ(PlayScene::player().Gold, 1234);
    EXPECT_EQ(PlayScene::item("GoldChuhr").possession, 3);
}
