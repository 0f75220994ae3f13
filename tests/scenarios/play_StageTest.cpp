// Stages: a new run from stage 0 into stage 1, a stage from its first cat to its last and the
// next stage's start, resuming a saved position, and the hold of play while the pause pop-up shows.
#include "scenarios/PlayScene.h"

#include "platform/Animator.h"

#include <limits>

using playtest::PlayScene;

namespace {

// Opens every touch can dealt until the stage number changes (or the time runs out).
int serveTouchCansUntilStage(PlayScene& s, int stage, double seconds) {
    int served = 0;
    for (double t = 0; t < seconds && s.manager().curStage < stage; t += 1.0 / 60.0) {
        if (s.control().servedCan() == MainGameControl::touch && s.control().treatWindowOpen()) {
            s.tapTag("CanRing");
            ++served;
        } else {
            s.backend.runFrames(1);
        }
    }
    return served;
}

}  // namespace

TEST(PlayStage, NewRunGoesThroughStageZeroIntoStageOneWithThreeCats) {
    PlayScene s("stage_zero");
    s.start();
    EXPECT_FALSE(s.visible(s.manager().canHolder));
    EXPECT_EQ(s.manager().canHolder->getComponent<plat::Animator>()->currentState(), "CanWait");

    s.backend.runSeconds(0.55);   // setting: the current stage (0) after 0.5 s
    EXPECT_EQ(s.text(s.manager().stageText), "STAGE 0");
    EXPECT_TRUE(s.visible(s.manager().canHolder));
    EXPECT_TRUE(s.guests().catNumbers().empty());

    // The loop starts 2 s later, finds stage 0 done, and 0.5 s after that announces stage 1.
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curStage == 1; }, 3.5));
    EXPECT_EQ(s.text(s.manager().stageText), "STAGE 1");
    EXPECT_EQ(s.text(s.manager().gameOverDialog.stageText), "1");
    EXPECT_EQ(s.manager().totalCatNum, 3);
    EXPECT_EQ(PlayScene::player().stage, 1);
    EXPECT_EQ(PlayScene::player().maxCatNum, 3);
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.guests().catNumbers().size(), 3u);
    EXPECT_EQ(s.text(s.manager().catNumText), "0/3");
    EXPECT_EQ(PlayScene::player().curDay, 0);
}

TEST(PlayStage, AStageFromItsFirstCatToItsLastThenTheNextStage) {
    PlayScene s("stage_full");
    s.start();
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curStage == 1; }, 4.0));

    EXPECT_EQ(serveTouchCansUntilStage(s, 2, 30.0), 3);
    EXPECT_EQ(s.manager().curStage, 2);
    EXPECT_EQ(s.manager().totalCatNum, 5);
    EXPECT_EQ(s.manager().curCatNum, 0);
    EXPECT_EQ(s.text(s.manager().stageText), "STAGE 2");
    EXPECT_EQ(s.text(s.manager().catNumText), "");
    EXPECT_EQ(PlayScene::player().stage, 2);
    EXPECT_EQ(PlayScene::player().catNum, 0);
    EXPECT_EQ(PlayScene::player().maxCatNum, 5);
    EXPECT_EQ(PlayScene::player().curCan, 3);
    EXPECT_EQ(PlayScene::player().Gold, 27);

    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.text(s.manager().catNumText), "0/5");
    EXPECT_EQ(s.guests().catNumbers().size(), 5u);
}

TEST(PlayStage, ResumesASavedPositionInsideItsStage) {
    {
        // A previous session left the player at stage 5 with 3 of its 11 cats served.
        PlayScene before("resume");
        PlayScene::player().stage = 5;
        PlayScene::player().catNum = 3;
        PlayScene::player().maxCatNum = 11;
        before.start();
        before.backend.runFrames(2);   // the per-frame save writes the files
    }
    PlayScene s("resume", 7, /*keepData=*/true);
    s.start();
    EXPECT_EQ(PlayScene::player().stage, 5);
    ASSERT_TRUE(s.runUntil([&] { return s.text(s.manager().stageText) == "STAGE 5"; }, 1.0));
    EXPECT_EQ(s.manager().curCatNum, 3);
    EXPECT_EQ(s.manager().totalCatNum, 11);
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.text(s.manager().catNumText), "3/11");
    // Eight cats are still to come: five stand in the slots.
    EXPECT_EQ(s.guests().catNumbers().size(), 5u);
}

TEST(PlayStage, StagesFourSevenAndTenMoveTheTimeOfDay) {
    PlayScene s("day_cycle");
    PlayScene::player().stage = 3;
    PlayScene::player().catNum = 7;
    PlayScene::player().maxCatNum = 7;
    s.start();
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curStage == 4; }, 4.0));
    EXPECT_EQ(PlayScene::player().curDay, 1);
    EXPECT_EQ(s.manager().totalCatNum, 9);

    // Stages 5 and 6 leave it; stage 7 moves it on. (Stage 1 never does: see the new run above.)
    for (int stage : {5, 6, 7}) {
        s.manager().setGameClear(true, 2 * (stage - 1) + 1);   // the stage's cats all served
        ASSERT_TRUE(s.runUntil([&] { return s.manager().curStage == stage; }, 60.0));
        EXPECT_EQ(PlayScene::player().curDay, stage == 7 ? 2 : 1) << "stage " << stage;
    }
}

TEST(PlayStage, PausePopupHoldsAPinataAndTheCloseButtonResumesIt) {
    PlayScene s("hold_pinata");
    s.start();
    for (CanData& c : PlayScene::cans()) c.openFlag = false;
    PlayScene::cans()[4].openFlag = true;
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), MainGameControl::pinata);
    s.backend.runSeconds(1.5);
    s.tapTag("PinataBound");
    ASSERT_EQ(s.bar().value(), 1.f);

    s.click("PauseButton");
    ASSERT_TRUE(s.visible(s.manager().rePopup));
    const float left = s.control().pinataSecondsLeft();
    s.backend.runSeconds(3.0);
    EXPECT_FALSE(s.control().playRunning());
    EXPECT_FALSE(s.control().pinataClockRunning());
    EXPECT_NEAR(s.control().pinataSecondsLeft(), left, 1.5f / 60.f);   // at most one more frame's share
    // Something restarting the play loop meanwhile is stopped again in the next frame.
    s.control().startLoop();
    s.backend.runFrames(1);
    EXPECT_FALSE(s.control().playRunning());
    s.backend.tapWorld(s.tagCenter("PinataBound"));   // under the pop-up's cover: nothing counts
    s.backend.runFrames(2);
    EXPECT_EQ(s.bar().value(), 1.f);
    EXPECT_EQ(s.control().servedCan(), MainGameControl::pinata);

    s.click("rePopup/CloseButton");
    EXPECT_FALSE(s.visible(s.manager().rePopup));
    EXPECT_TRUE(s.control().pinataClockRunning());
    EXPECT_TRUE(s.control().playRunning());
    EXPECT_FALSE(s.control().pawHitThisApproach());
    const float resumed = s.control().pinataSecondsLeft();
    EXPECT_NEAR(resumed, left, 3.f / 60.f);
    // Taps count again after the loop's 0.5 s lead-in.
    s.tapTag("PinataBound");
    EXPECT_EQ(s.bar().value(), 1.f);
    s.backend.runSeconds(0.5);
    s.tapTag("PinataBound");
    EXPECT_EQ(s.bar().value(), 2.f);
}

TEST(PlayStage, ATreatCoveringMoreCatsThanAreLeftEndsTheStageAndTheNextStartsNormally) {
    PlayScene s("treat_past_end");
    PlayScene::player().stage = 1;
    PlayScene::player().catNum = 1;
    PlayScene::player().maxCatNum = 3;
    s.start();
    for (Items& it : ItemData::getInventoryItem())
        if (it.name && *it.name == "GreatChuhr") it.possession = 1;
    s.world.find("ItemButtonDiaCh")->getComponent<plat::Button>()->interactable = true;
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.guests().catNumbers().size(), 2u);

    s.click("ItemButtonDiaCh");
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 6; }, 10.0));
    EXPECT_EQ(PlayScene::player().catNum, 6);   // past the stage's 3: the stage is simply over
    EXPECT_EQ(PlayScene::player().curCan, 5);
    EXPECT_EQ(PlayScene::player().Gold, 0);
    EXPECT_EQ(PlayScene::player().totalCan, 0);

    ASSERT_TRUE(s.runUntil([&] { return s.manager().curStage == 2; }, 2.0));
    EXPECT_EQ(s.manager().curCatNum, 0);
    EXPECT_EQ(s.manager().totalCatNum, 5);
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.text(s.manager().catNumText), "0/5");
    EXPECT_EQ(s.guests().catNumbers().size(), 5u);
}

TEST(PlayStage, TheLargestStageIsPlayedAgainRatherThanTurningNegative) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    PlayScene s("stage_largest");
    // The last cat of the largest stage, as the save tool would set it.
    PlayScene::player().stage = kLargest;
    PlayScene::player().catNum = 0;
    PlayScene::player().maxCatNum = 1;
    s.start();
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.text(s.manager().stageText), "STAGE 2147483647");
    s.tapTag("CanRing");
    // The cat leaves, the stage is over, and the next one is announced.
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1; }, 4.0));
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 0; }, 2.0));

    EXPECT_EQ(s.manager().curStage, kLargest);
    EXPECT_EQ(s.text(s.manager().stageText), "STAGE 2147483647");
    EXPECT_EQ(s.text(s.manager().gameOverDialog.stageText), "2147483647");
    EXPECT_EQ(s.manager().totalCatNum, kLargest);
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.text(s.manager().catNumText), "0/2147483647");
    EXPECT_EQ(PlayScene::player().stage, kLargest);
    EXPECT_EQ(PlayScene::player().maxCatNum, kLargest);
    EXPECT_EQ(PlayScene::player().catNum, 0);
    EXPECT_EQ(s.savetoolRefusal(), "");
}
