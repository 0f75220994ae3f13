// Game over and the ways on: the gold continue, the diamond continue, the restart from scratch,
// and an application restart while the dialog is up.
#include "scenarios/PlayScene.h"

using playtest::PlayScene;
using playtest::contains;

namespace {

// Loses the slice can being served (started on the ring, let go beside the end point).
void loseSlice(PlayScene& s) {
    // The loss is settled by the release, so the three steps have to stay in this order.
    s.pressTag("CanRing");
    s.moveTo({0.f, 3.f});
    s.release();
}

// Leaves only the second can type unlocked, so every deal from here on is a slice can. The other
// flags are overwritten, which later checks on unlocked types have to allow for.
void onlySlice() {
    auto& cans = PlayScene::cans();
    for (size_t i = 0; i < cans.size(); ++i) cans[i].openFlag = i == 1;
}

// The caption sits on the button's first child, not on the button itself. It shows which price the
// dialog is asking.
std::string label(PlayScene& s) { return s.control().gameOverDialog.continueButton->child(size_t{0})->getComponent<plat::Text>()->text; }

// Plays into stage 2 and loses its first can with the last heart; the dialog is up on return.
void reachGameOver(PlayScene& s) {
    // Neither hearts nor stage are set here: the caller must have left Life at 1, since just one
    // can is lost before the wait gives up after 3 seconds.
    s.start();
    // Comes after start() but before the first deal, so the first can served is already a slice.
    onlySlice();
    ASSERT_TRUE(s.waitForServing());
    loseSlice(s);
    ASSERT_TRUE(s.runUntil([&] { return s.gameOverShown(); }, 3.0));
}

}  // namespace

TEST(PlayGameOver, TheLastHeartLostOnACanOpensTheDialogWithTheRunsSummary) {
    PlayScene s("game_over");
    PlayScene::player().Life = 1;
    PlayScene::player().stage = 2;
    PlayScene::player().maxCatNum = 5;
    // 12 cans against a best of 10 makes this run a new record, which the badge and the raised
    // bestCan below depend on.
    PlayScene::player().curCan = 12;
    PlayScene::player().bestCan = 10;
    PlayScene::player().Gold = 3500;
    s.start();
    onlySlice();
    ASSERT_TRUE(s.waitForServing());
    loseSlice(s);
    // The heart goes as soon as the can is lost; only the dialog waits.
    EXPECT_EQ(s.text(s.control().topBar.lifeText), "♥ 0 / 5");
    EXPECT_EQ(PlayScene::player().failCan, 1);
    // Brackets the delay: still closed 2.4 s after the loss, open by 2.55 s.
    s.backend.runSeconds(2.4);
    EXPECT_FALSE(s.gameOverShown());
    s.backend.runSeconds(0.15);
    ASSERT_TRUE(s.gameOverShown());

    // A last heart lost on a can counts as broken, unlike one lost to the paw's theft.
    EXPECT_EQ(PlayScene::player().brokenheart, 1);
    EXPECT_EQ(PlayScene::player().bestCan, 12);
    plat::SceneObject* back = s.control().gameOverDialog.popup->child("Back");
    EXPECT_TRUE(back->child("New")->activeSelf());
    EXPECT_FALSE(back->child("Dialog")->activeSelf());
    EXPECT_EQ(back->child("StageNumText")->getComponent<plat::Text>()->text, "2");
    EXPECT_EQ(s.text(s.control().gameOverDialog.totals), "캔 딴 횟수 12개\n총 3500냥");
    // resetGameFlag is still false, so the first continue is offered for gold.
    EXPECT_EQ(label(s), "이어서하기\n500냥");
    EXPECT_TRUE(s.visible(s.control().outcomePictures.failure));

    // While the dialog shows nothing plays on.
    s.backend.runSeconds(5.0);
    EXPECT_EQ(s.manager().curCatNum, 0);
    EXPECT_EQ(s.control().servedCan(), 0);
    EXPECT_FALSE(s.control().playRunning());
}

TEST(PlayGameOver, NoBadgeWithoutANewRecord) {
    PlayScene s("no_record");
    PlayScene::player().Life = 1;
    // 8 cans stay below the best of 10, so neither the record nor the badge may change.
    PlayScene::player().curCan = 8;
    PlayScene::player().bestCan = 10;
    reachGameOver(s);
    EXPECT_EQ(PlayScene::player().bestCan, 10);
    EXPECT_FALSE(s.control().gameOverDialog.popup->child("Back")->child("New")->activeSelf());
}

TEST(PlayGameOver, GoldContinueNeedsFiveHundredThenTheNextAsksFiftyDiamonds) {
    PlayScene s("continue");
    PlayScene::player().Life = 1;
    PlayScene::player().stage = 2;
    PlayScene::player().catNum = 2;
    PlayScene::player().maxCatNum = 5;
    PlayScene::player().curCan = 4;
    // Both purses start one short of their price, 499 of 500 gold and 49 of 50 diamonds, to test
    // the refusal right at the limit.
    PlayScene::player().Gold = 499;
    PlayScene::player().Dia = 49;
    reachGameOver(s);

    s.click("GameOverPopup/Back/AdButton");   // 499 gold: nothing at all
    EXPECT_TRUE(s.gameOverShown());
    EXPECT_EQ(PlayScene::player().Gold, 499);
    EXPECT_FALSE(PlayScene::player().resetGameFlag);

    PlayScene::player().Gold = 500;
    // Reading the journal also empties it, so the sound found below must come from the next click.
    s.journal();
    s.click("GameOverPopup/Back/AdButton");
    EXPECT_TRUE(contains(s.journal(), "UIstore_upgrade"));
    EXPECT_FALSE(s.gameOverShown());
    EXPECT_EQ(PlayScene::player().Gold, 0);
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_EQ(s.text(s.control().topBar.lifeText), "♥ 5 / 5");
    // The flag records that the gold continue is spent; the next dialog reads it and asks for
    // diamonds.
    EXPECT_TRUE(PlayScene::player().resetGameFlag);
    EXPECT_TRUE(s.guests().catNumbers().empty());
    // Stage 2 again from its first cat, the score kept.
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curStage == 2 && !s.manager().stageComplete; }, 1.0));
    // The stored catNum of 2 is dropped: the stage is replayed from cat 0 with all 5 guests.
    EXPECT_EQ(s.manager().curCatNum, 0);
    EXPECT_EQ(s.manager().totalCatNum, 5);
    EXPECT_EQ(PlayScene::player().curCan, 4);
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.guests().catNumbers().size(), 5u);

    // Lose all five hearts: the next dialog asks for diamonds.
    for (int heart = 5; heart > 0; --heart) {
        ASSERT_TRUE(s.waitForServing());
        loseSlice(s);
        // A lost can leaves servedCan() at 0 until the next deal, so this waits for a new can.
        // After the fifth loss none comes, and the dialog is awaited instead.
        if (heart > 1) {
            ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() != 0; }, 5.0));
        }
    }
    ASSERT_TRUE(s.runUntil([&] { return s.gameOverShown(); }, 3.0));
    EXPECT_EQ(label(s), "이어서하기\n다이아 50개");
    s.click("GameOverPopup/Back/AdButton");   // 49 diamonds: nothing
    EXPECT_TRUE(s.gameOverShown());
    EXPECT_EQ(PlayScene::player().Dia, 49);

    PlayScene::player().Dia = 50;
    s.click("GameOverPopup/Back/AdButton");
    EXPECT_FALSE(s.gameOverShown());
    EXPECT_EQ(PlayScene::player().Dia, 0);
    // The premium continue gives the hearts back, as the gold one does.
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_EQ(s.text(s.control().topBar.lifeText), "♥ 5 / 5");
    ASSERT_TRUE(s.waitForServing());
    loseSlice(s);
    // Waits longer than the dialog's delay of about 2.5 s, so a timeout shows that the restored
    // hearts really count: 5 less one leaves 4.
    EXPECT_FALSE(s.runUntil([&] { return s.gameOverShown(); }, 3.0));
    EXPECT_EQ(PlayScene::player().Life, 4);
}

TEST(PlayGameOver, RestartFromScratchAfterTheConfirmation) {
    PlayScene s("restart");
    PlayScene::player().Life = 1;
    PlayScene::player().stage = 6;
    PlayScene::player().maxCatNum = 13;
    PlayScene::player().curCan = 30;
    PlayScene::player().bestCan = 40;
    PlayScene::player().Dia = 7;
    PlayScene::player().totalCan = 100;
    PlayScene::player().resetGameFlag = true;
    reachGameOver(s);
    // Progress for the restart to sort out: the can levels must fall back to 1, while the cat's
    // exp of 120 must survive.
    PlayScene::cans()[0].curLevel = 6;
    PlayScene::cans()[1].curLevel = 4;
    PlayerData::getCats()[3].exp = 120;

    s.click("GameOverPopup/Back/RestartButton");
    ASSERT_TRUE(s.control().gameOverDialog.popup->child("Back")->child("Dialog")->activeSelf());
    // Declining closes only the question. The dialog stays up and nothing is reset, so Life is
    // still 0.
    s.click("GameOverPopup/Back/Dialog/No");
    EXPECT_FALSE(s.control().gameOverDialog.popup->child("Back")->child("Dialog")->activeSelf());
    EXPECT_TRUE(s.gameOverShown());
    EXPECT_EQ(PlayScene::player().Life, 0);

    s.click("GameOverPopup/Back/RestartButton");
    s.click("GameOverPopup/Back/Dialog/Yes");
    EXPECT_FALSE(s.gameOverShown());
    EXPECT_TRUE(s.guests().catNumbers().empty());
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_EQ(PlayScene::player().maxLife, 5);
    EXPECT_EQ(s.text(s.control().topBar.lifeText), "♥ 5 / 5");
    // A restarted run gets a purse of 3000 gold, whatever was held before.
    EXPECT_EQ(PlayScene::player().Gold, 3000);
    EXPECT_EQ(PlayScene::player().curCan, 0);
    // With the flag cleared, the new run's first continue costs gold again.
    EXPECT_FALSE(PlayScene::player().resetGameFlag);
    for (const CanData& c : PlayScene::cans()) EXPECT_EQ(c.curLevel, 1);
    EXPECT_TRUE(PlayScene::cans()[1].openFlag);   // unlocked types stay unlocked
    EXPECT_FALSE(s.visible(s.control().outcomePictures.failure));
    // Kept: diamonds, the best score, the lifetime counters, friendship.
    EXPECT_EQ(PlayScene::player().Dia, 7);
    EXPECT_EQ(PlayScene::player().bestCan, 40);
    EXPECT_EQ(PlayScene::player().totalCan, 100);
    // The one failure is the can lost in reachGameOver().
    EXPECT_EQ(PlayScene::player().failCan, 1);
    EXPECT_EQ(PlayerData::getCats()[3].exp, 120);

    ASSERT_TRUE(s.runUntil([&] { return s.manager().curStage == 1; }, 1.0));
    // Stage 1 has 3 cats, replacing the 13 stored for stage 6.
    EXPECT_EQ(s.manager().totalCatNum, 3);
    EXPECT_EQ(s.text(s.manager().stageText), "STAGE 1");
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.guests().catNumbers().size(), 3u);
}

TEST(PlayGameOver, AnApplicationRestartWithNoHeartsComesBackToTheDialog) {
    {
        // The inner scope destroys the first scene before the second opens the same data
        // directory.
        PlayScene before("restart_app");
        PlayScene::player().Life = 1;
        PlayScene::player().curCan = 3;
        reachGameOver(before);
        // One more frame lets the per-frame save write the state with no hearts.
        before.backend.runFrames(1);
    }
    PlayScene s("restart_app", 7, /*keepData=*/true);
    s.start();
    EXPECT_EQ(PlayScene::player().Life, 0);
    // No can is played in this session: the dialog comes from the loaded Life of 0 alone.
    EXPECT_TRUE(s.gameOverShown());
    s.backend.runSeconds(4.0);
    EXPECT_EQ(s.text(s.manager().stageText), "");   // the stage flow starts nothing
    EXPECT_TRUE(s.guests().catNumbers().empty());
    EXPECT_EQ(s.text(s.control().gameOverDialog.totals), "캔 딴 횟수 3개\n총 0냥");
}
