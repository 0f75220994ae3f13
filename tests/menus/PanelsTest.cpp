// The menu bar and its panels through button presses: opening holds the play, the same button
// or the pause cover closes and resumes it, another button switches straight over; the summary
// bars' percentages; the one-second pop-up message.
#include "menus/MenusScene.h"

using menustest::MenusScene;

namespace {

// A returning player's scene with a serving under way, so that holding and resuming show.
void startServing(MenusScene& s) {
    s.start();
    // Waits frame by frame, for 600 frames at the most, until a can is served and play runs. The
    // assertion after the loop leaves only this helper when it fails, so the calling test still
    // runs on.
    for (int i = 0; i < 600 && !(s.control().servedCan() != 0 && s.control().playRunning()); ++i) s.backend.runFrames(1);
    ASSERT_TRUE(s.control().playRunning()) << "no serving began";
}

}  // namespace

// Play and the pinata clock are checked side by side, since a panel must hold both and closing it
// must bring both back.
TEST(MenuPanels, SameButtonOpensThenClosesAndResumesPlay) {
    MenusScene s("panels_toggle");
    startServing(s);
    s.tap("QuestButton");
    EXPECT_EQ(s.sm().menuBar.infoText->text, "퀘스트");
    EXPECT_TRUE(MenusScene::shown(s.sm().panels.quest.get()));
    EXPECT_TRUE(MenusScene::shown(s.sm().panels.pauseCover.get()));
    EXPECT_FALSE(s.control().playRunning());
    EXPECT_FALSE(s.control().pinataClockRunning());
    // Reading the journal also empties it, so the second press below is again expected to count
    // one click, not two.
    EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 1u);

    s.tap("QuestButton");
    EXPECT_EQ(s.sm().menuBar.infoText->text, "OPEN");
    EXPECT_EQ(s.sm().openPanel(), nullptr);
    EXPECT_FALSE(MenusScene::shown(s.sm().panels.pauseCover.get()));
    EXPECT_TRUE(s.control().playRunning()) << "closing resumes the play";
    EXPECT_TRUE(s.control().pinataClockRunning());
    EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 1u);
}

// No panel is closed by hand here: each press goes straight from one panel to the next, and the
// cover and the hold on play must outlast the change.
TEST(MenuPanels, AnotherButtonSwitchesPanelsAndKeepsPlayHeld) {
    MenusScene s("panels_switch");
    startServing(s);
    s.tap("IntemsionButton");
    ASSERT_TRUE(MenusScene::shown(s.sm().panels.enhancement.get()));
    s.tap("StoreButton");
    EXPECT_EQ(s.sm().menuBar.infoText->text, "상점");
    EXPECT_TRUE(MenusScene::shown(s.sm().panels.store.get()));
    EXPECT_FALSE(MenusScene::shown(s.sm().panels.enhancement.get()));
    EXPECT_TRUE(MenusScene::shown(s.sm().panels.pauseCover.get()));
    EXPECT_FALSE(s.control().playRunning());

    s.tap("IllustbookButton");
    EXPECT_EQ(s.sm().menuBar.infoText->text, "도감");
    EXPECT_TRUE(MenusScene::shown(s.sm().catBookPanel.summary.get())) << "the cat book opens on its summary";
    EXPECT_FALSE(MenusScene::shown(s.sm().catBookPanel.scroll.get()));
    EXPECT_FALSE(MenusScene::shown(s.sm().panels.store.get()));
}

TEST(MenuPanels, PauseCoverClosesEveryPanelSilently) {
    MenusScene s("panels_cover");
    startServing(s);
    s.tap("StoreButton");
    // Drops the click of the store button, so that the count of zero at the end covers the press
    // on the cover alone.
    s.journal();
    // The cover shows above the play screen's top strip, outside the panel frame.
    s.backend.tap(plat::World::canvasToScreen({0.f, 850.f}));
    // The backend's own tap runs no frames, unlike the scene's helper, so the click needs these to
    // land before the checks.
    s.backend.runFrames(3);
    EXPECT_EQ(s.sm().openPanel(), nullptr);
    EXPECT_EQ(s.sm().menuBar.infoText->text, "OPEN");
    EXPECT_TRUE(s.control().playRunning());
    EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 0u);
}

TEST(MenuPanels, ContinueWhilePanelOpenKeepsPlayHeld) {
    MenusScene s("panels_hold");
    startServing(s);
    s.tap("QuestButton");
    // Asks for play directly, past the menu buttons; the open panel has to win over the request.
    s.control().resumePlay();
    EXPECT_FALSE(s.control().playRunning());
    // A frame later the answer must be the same, which would catch a resume that was only put off.
    s.backend.runFrames(1);
    EXPECT_FALSE(s.control().playRunning());
    EXPECT_FALSE(s.control().pinataClockRunning());
}

TEST(MenuPanels, HomeButtonRerendersEnhancementRowsWhilePanelClosed) {
    MenusScene s("panels_home");
    s.start();
    MenusScene::cans()[1].openFlag = true;   // changed elsewhere: the rows do not follow on their own
    // The row is looked up once and read again after the press, so the refresh has to rewrite the
    // existing row and not put a new one in its place.
    plat::SceneObject* slice = s.sm().enhancementPanel.content->child(size_t{1});
    ASSERT_EQ(MenusScene::text(slice->child("ImageBox/LevelText")), "미개방");
    s.tap("HomeButton");
    EXPECT_EQ(MenusScene::text(slice->child("ImageBox/LevelText")), "레벨 1");
    EXPECT_EQ(s.sm().openPanel(), nullptr);
}

// Three record values, then the label expected for each in the same order: achv for achRate, imp
// for exp, awa for awareness.
struct SummaryCase {
    int achRate, exp, awareness;
    const char *achv, *imp, *awa;
};

TEST(MenuPanels, SummaryBarsShowSinglePrecisionPercentages) {
    // The fraction is dropped, not rounded, and the sums are in float. 590 of 1000 is 0.59, which
    // a float holds slightly too small; times 100 it stays just under 59 and shows 58%. 530 of
    // 1000 and 21200 of 40000 give 52% the same way. 1000000 of 2000000 is exact, so 50% stays
    // 50%. Doubles or rounding would break these rows.
    const SummaryCase cases[] = {
        {530, 21200, 0, "52%", "52%", "0%"},
        {590, 0, 1000000, "58%", "0%", "50%"},
        {999, 39999, 1999999, "99%", "99%", "99%"},
        {1500, 50000, 3000000, "100%", "100%", "100%"},
        {0, 0, 0, "0%", "0%", "0%"},
    };
    MenusScene s("panels_summary");
    s.start();
    for (const SummaryCase& c : cases) {
        MenusScene::player().achRate = c.achRate;
        MenusScene::player().exp = c.exp;
        MenusScene::player().awareness = c.awareness;
        // The records change while the panel is closed, so opening it has to work the labels out
        // afresh.
        s.tap("IllustbookButton");
        SCOPED_TRACE(c.achRate);
        EXPECT_EQ(s.sm().catBookPanel.achievementText->text, c.achv);
        EXPECT_EQ(s.sm().catBookPanel.friendshipText->text, c.imp);
        EXPECT_EQ(s.sm().catBookPanel.awarenessText->text, c.awa);
        // Matters for the 1500 case, where the bar must stop at its maximum.
        EXPECT_LE(s.sm().catBookPanel.achievementBar->value(), 1000.f);
        s.tap("IllustbookButton");   // closes it for the next case
    }
    // These maxima are also what the percentages are taken of.
    EXPECT_FLOAT_EQ(s.sm().catBookPanel.achievementBar->maxValue(), 1000.f);
    EXPECT_FLOAT_EQ(s.sm().catBookPanel.friendshipBar->maxValue(), 40000.f);
    EXPECT_FLOAT_EQ(s.sm().catBookPanel.awarenessBar->maxValue(), 2000000.f);
}

TEST(MenuPanels, PopMessageShowsOneSecondAndDropsASecondRequest) {
    MenusScene s("panels_popup");
    s.start();
    SystemManager& sm = s.sm();
    sm.startSequence(sm.showPopMessage("쿠폰이 적용되었습니다."));
    plat::SceneObject* box = sm.popMessage.popup.get();
    // No frame has run since the request, so the box must appear within startSequence itself.
    ASSERT_TRUE(MenusScene::shown(box));
    s.backend.runSeconds(0.5);
    // Comes halfway through the first message. Had it restarted the second, the box would still
    // show at 1.05 s; had it queued, it would show during the last wait.
    sm.startSequence(sm.showPopMessage("두 번째"));
    EXPECT_EQ(MenusScene::text(box->child(size_t{0})), "쿠폰이 적용되었습니다.");
    // 0.5 + 0.45 puts this check at 0.95 s, just before the end; the next 0.1 s carries it past,
    // to 1.05 s.
    s.backend.runSeconds(0.45);
    EXPECT_TRUE(MenusScene::shown(box));
    s.backend.runSeconds(0.1);
    EXPECT_FALSE(MenusScene::shown(box)) << "hides one second after it first appeared";
    s.backend.runSeconds(1.0);
    EXPECT_FALSE(MenusScene::shown(box)) << "the dropped message never shows";
}
