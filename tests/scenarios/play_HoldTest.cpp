// Holding and resuming play where it meets the rest of the game: a pause between servings, a
// treat after the serving was settled, a pause while the paw wiggles, the back key over what is
// open, the diamond continue across an application restart, and a payout at the top of the
// gold counter.
#include "scenarios/PlayScene.h"

#include <climits>

using playtest::PlayScene;
using playtest::contains;

namespace {

void onlyType(int type) {
    auto& cans = PlayScene::cans();
    for (size_t i = 0; i < cans.size(); ++i) cans[i].openFlag = static_cast<int>(i) + 1 == type;
}

size_t countOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<size_t>(std::count(v.begin(), v.end(), s));
}

plat::Button& buttonAt(PlayScene& s, const std::string& path) { return *s.find(path)->getComponent<plat::Button>(); }

// Ways a player holds play and lets it go on again.
struct Resume {
    const char* name;
    const char* open;
    const char* close;
};
void PrintTo(const Resume& r, std::ostream* os) { *os << r.name; }

const Resume kResumes[] = {
    {"pause", "PauseButton", "rePopup/CloseButton"},
    {"panel", "QuestButton", "QuestPopup/PanelCloseButton"},
    {"options", "OptionButton", "OptionPopup/Panel/OptionCloseButton"},
};

class PlayResumeBetweenServings : public ::testing::TestWithParam<Resume> {};

}  // namespace

TEST_P(PlayResumeBetweenServings, TheNextGaugeCanStillNeedsTenTaps) {
    const Resume& r = GetParam();
    PlayScene s(std::string("resume_between_") + r.name);
    s.start();
    onlyType(MainGameControl::gauge);
    ASSERT_TRUE(s.waitForServing());
    for (int i = 0; i < 10; ++i) s.tapTag("CanBody");
    ASSERT_TRUE(s.control().servingWon());

    // Held and resumed while the won can's outcome plays: no can is on the counter.
    s.click(r.open);
    s.backend.runSeconds(0.3);
    s.click(r.close);
    EXPECT_FALSE(s.control().playRunning());

    ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1; }, 5.0));
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), MainGameControl::gauge);
    s.journal();
    for (int i = 0; i < 9; ++i) s.tapTag("CanBody");
    EXPECT_FALSE(s.control().servingWon());
    EXPECT_EQ(s.bar().value(), 9.f);
    EXPECT_EQ(countOf(s.journal(), "UIcan_gauge"), 9u);
    s.tapTag("CanBody");
    EXPECT_TRUE(s.control().servingWon());
}

INSTANTIATE_TEST_SUITE_P(Ways, PlayResumeBetweenServings, ::testing::ValuesIn(kResumes),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(PlayHold, ATreatAfterTheWonServingIsRefusedAndTheNextServingIsDealtOnce) {
    PlayScene s("treat_after_win");
    s.start();
    PlayScene::item("GoldChuhr").possession = 1;
    buttonAt(s, "ItemButton2").interactable = true;
    ASSERT_TRUE(s.waitForServing());
    s.tapTag("CanRing");
    ASSERT_TRUE(s.control().servingWon());

    // The store opened and closed in the outcome, then the treat.
    s.click("StoreButton");
    s.click("StorePopup/PanelCloseButton");
    s.backend.runSeconds(0.6);   // past the lead-in a resumed play loop would wait
    s.click("ItemButton2");
    EXPECT_EQ(PlayScene::item("GoldChuhr").possession, 1);

    ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1; }, 5.0));
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.manager().curCatNum, 1);
    EXPECT_EQ(s.text(s.manager().catNumText), "1/3");
    EXPECT_EQ(s.guests().catNumbers().size(), 2u);
    // The treat works again on the open serving.
    s.click("ItemButton2");
    EXPECT_EQ(PlayScene::item("GoldChuhr").possession, 0);
}

TEST(PlayHold, TheDiamondTreatRightAfterAContinueIsRefused) {
    PlayScene s("treat_after_continue");
    PlayScene::player().Life = 1;
    s.start();
    PlayScene::item("GreatChuhr").possession = 1;
    buttonAt(s, "ItemButtonDiaCh").interactable = true;
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 20.0));
    s.backend.pressWorld(s.tagCenter("CatFoot"));
    s.backend.runFrames(1);
    s.release();
    ASSERT_TRUE(s.gameOverShown());
    EXPECT_FALSE(s.control().treatWindowOpen());

    PlayScene::player().Gold = 500;
    s.click("GameOverPopup/Back/AdButton");
    ASSERT_FALSE(s.gameOverShown());
    s.click("ItemButtonDiaCh");
    EXPECT_EQ(PlayScene::item("GreatChuhr").possession, 1);
    // The replayed stage deals its cats as usual.
    ASSERT_TRUE(s.waitForServing());
    EXPECT_EQ(s.manager().curCatNum, 0);
}

TEST(PlayHold, APauseDuringTheWiggleWithdrawsThePawAndATapWhereItWasCostsNothing) {
    PlayScene s("pause_wiggle");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 20.0));
    const plat::Vec2 pawWas = s.tagCenter("CatFoot");

    s.click("PauseButton");
    s.backend.runSeconds(1.0);
    EXPECT_FALSE(s.guests().pawOut());
    s.click("rePopup/CloseButton");
    s.backend.runSeconds(0.6);

    // Where the paw wiggled: now the paw's rest, so nothing is hit.
    s.backend.pressWorld(pawWas);
    s.backend.runFrames(1);
    s.release();
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_FALSE(s.control().pawHitThisApproach());
    // The resumed approach starts from the top: no theft within the wiggle's old three seconds.
    s.backend.runSeconds(3.0);
    EXPECT_FALSE(s.control().canStolen());
    EXPECT_EQ(PlayScene::player().Life, 5);
}

namespace {

// What is open when the back key comes, and what the key must leave behind.
struct BackCase {
    const char* name;
    std::vector<const char*> open;   // pressed in order
    const char* closed;              // hidden by the back key
    const char* stillShown;          // still up after it (empty: nothing)
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class PlayBackKey : public ::testing::TestWithParam<BackCase> {};

}  // namespace

TEST_P(PlayBackKey, ClosesWhatIsOnTopBeforeAskingToQuit) {
    const BackCase& c = GetParam();
    PlayScene s(std::string("back_") + c.name);
    s.start();
    ASSERT_TRUE(s.waitForServing());
    for (const char* path : c.open) s.click(path);
    ASSERT_TRUE(s.visible(s.find(c.closed)->ref()));

    s.backend.backKey();
    s.backend.runFrames(2);
    EXPECT_FALSE(s.visible(s.find(c.closed)->ref()));
    EXPECT_FALSE(s.visible(s.find("QuitPopup")->ref()));
    if (*c.stillShown) {
        EXPECT_TRUE(s.visible(s.find(c.stillShown)->ref()));
        EXPECT_FALSE(s.control().playRunning());
    } else {
        EXPECT_TRUE(s.control().playRunning());   // play resumed as the close control resumes it
    }
}

INSTANTIATE_TEST_SUITE_P(
    Open, PlayBackKey,
    ::testing::Values(BackCase{"panel", {"StoreButton"}, "StorePopup", ""},
                      BackCase{"pause", {"PauseButton"}, "rePopup", ""},
                      BackCase{"options", {"OptionButton"}, "OptionPopup", ""},
                      BackCase{"coupon", {"OptionButton", "OptionPopup/Panel/CouponButton"}, "OptionPopup/CouponBox",
                               "OptionPopup"},
                      BackCase{"tutorial", {"MenuBar/TutorialButton"}, "Tutorial", ""},
                      BackCase{"achievements", {"AchievementButton"}, "AchievementPopup", ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(PlayHold, BackWithNothingOpenAsksToQuitAndBackAgainHidesTheQuestion) {
    PlayScene s("back_quit");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    s.backend.backKey();
    s.backend.runFrames(2);
    ASSERT_TRUE(s.visible(s.find("QuitPopup")->ref()));
    EXPECT_FALSE(s.control().playRunning());
    s.backend.backKey();
    s.backend.runFrames(2);
    EXPECT_FALSE(s.visible(s.find("QuitPopup")->ref()));
    EXPECT_TRUE(s.control().playRunning());
}

TEST(PlayHold, QuitPopupHoldsPlayAndItsCoverKeepsTheCanShut) {
    PlayScene s("quit_holds");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    s.backend.backKey();
    s.backend.runFrames(2);
    ASSERT_TRUE(s.visible(s.find("QuitPopup")->ref()));
    s.backend.runSeconds(15.0);
    EXPECT_EQ(PlayScene::player().Life, 5);
    s.tapTag("CanRing");
    EXPECT_FALSE(s.control().servingWon());
    EXPECT_EQ(PlayScene::player().Gold, 0);
    s.click("QuitPopup/Dialog/QuitCancelButton");
    s.backend.runSeconds(0.6);
    s.tapTag("CanRing");
    EXPECT_TRUE(s.control().servingWon());
}

TEST(PlayHold, TheDiamondContinueGivesFullHeartsThatSurviveARestart) {
    {
        PlayScene s("dia_continue", 7, /*keepData=*/false);
        PlayScene::returningPlayer();
        PlayScene::player().Life = 0;
        PlayScene::player().resetGameFlag = true;
        PlayScene::player().Dia = 50;
        s.start();
        ASSERT_TRUE(s.gameOverShown());
        s.click("GameOverPopup/Back/AdButton");
        ASSERT_FALSE(s.gameOverShown());
        EXPECT_EQ(PlayScene::player().Dia, 0);
        EXPECT_EQ(PlayScene::player().Life, PlayScene::player().maxLife);
        s.backend.runFrames(2);   // the per-frame save
    }
    PlayScene again("dia_continue", 7, /*keepData=*/true);
    again.start();
    EXPECT_FALSE(again.gameOverShown());
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_EQ(again.text(again.control().topBar.lifeText), "♥ 5 / 5");
}

TEST(PlayHold, APayoutAtTheTopOfTheGoldCounterStopsThere) {
    PlayScene s("gold_top");
    PlayScene::player().Gold = 2147483640;
    PlayScene::player().totalCan = INT_MAX;
    s.start();
    ASSERT_TRUE(s.waitForServing());
    s.tapTag("CanRing");
    ASSERT_TRUE(s.control().servingWon());
    EXPECT_EQ(PlayScene::player().Gold, INT_MAX);
    EXPECT_EQ(PlayScene::player().totalCan, INT_MAX);
    s.backend.runFrames(1);
    EXPECT_EQ(s.text(s.control().topBar.goldText), "2147483647냥");
}
