// The tutorial from the play side: the first visit holds everything until a choice is made; the
// pages turn one by one; start begins play (first visit) or resumes it (later), and pays its
// reward once per profile.
#include "scenarios/PlayScene.h"
#include "menus/MenuUi.h"

using playtest::PlayScene;
using playtest::contains;

namespace {

// The flags go in before start(), so the scene comes up already seeing a profile on its first
// visit. Returns the same scene it was given.
PlayScene& newPlayer(PlayScene& s) {
    PlayScene::player().newPlayer = true;
    PlayScene::player().tutorial = false;
    s.start();
    return s;
}

// Index of the showing page, or -1 when none is. It asks activeSelf(), so a page left on inside a
// hidden overlay still counts.
int visiblePage(PlayScene& s) {
    int found = -1;
    for (int i = 0; i < MainGameManager::kTutorialPages; ++i)
        if (s.manager().tutorial->child(static_cast<size_t>(i))->activeSelf()) {
            // found is still -1 at the first showing page; a second one fails here, the scan goes
            // on and the higher index is returned.
            EXPECT_EQ(found, -1) << "two pages showing";
            found = i;
        }
    return found;
}

}  // namespace

TEST(PlayTutorial, FirstVisitWaitsForTheChoiceThenPagesThroughToTheLast) {
    PlayScene s("tutorial_pages");
    newPlayer(s);
    plat::SceneObject* overlay = s.manager().tutorial.get();
    ASSERT_TRUE(overlay->activeInHierarchy());
    EXPECT_TRUE(overlay->child("SkipPopup")->activeSelf());
    // Four seconds is also the limit given below for stage 1 to begin after start, so an unchanged
    // stage here means play is held, not slow.
    s.backend.runSeconds(4.0);
    EXPECT_EQ(s.text(s.manager().stageText), "");   // nothing started
    EXPECT_EQ(s.manager().curStage, 0);

    s.click("Tutorial/SkipPopup/SeeTutorialButton");
    EXPECT_FALSE(overlay->child("SkipPopup")->activeSelf());
    EXPECT_EQ(visiblePage(s), 0);
    EXPECT_EQ(menus::labelText(overlay->child(size_t{0})->child("Caption")), "링을 톡! 터치하면 캔이 열려요.");
    EXPECT_TRUE(s.visible(plat::ObjectRef(&s.manager().tutorialButton->object())));
    EXPECT_TRUE(s.visible(plat::ObjectRef(&s.manager().startButton->object())));

    // Seventeen presses lead from page 0 to page 17. ASSERT stops at the first wrong page, since
    // later ones would be off as well.
    for (int page = 1; page <= 17; ++page) {
        s.click("Tutorial/NextButton");
        ASSERT_EQ(visiblePage(s), page);
    }
    EXPECT_TRUE(contains(s.journal(), "UIbut_click"));
    // The eighteenth press reaches page 18, the last, where the tutorialButton object seen on page
    // 0 is switched off.
    s.click("Tutorial/NextButton");
    EXPECT_EQ(visiblePage(s), 18);
    EXPECT_FALSE(s.manager().tutorialButton->object().activeSelf());
    // With no page from 0 to 17 showing, turning does nothing.
    s.manager().nextPage();
    EXPECT_EQ(visiblePage(s), 18);

    s.click("Tutorial/StartButton");
    EXPECT_FALSE(overlay->activeInHierarchy());
    // -1 with the overlay closed means the pages themselves were switched off, not just hidden by
    // their parent.
    EXPECT_EQ(visiblePage(s), -1);
    EXPECT_FALSE(PlayScene::player().newPlayer);
    EXPECT_TRUE(PlayScene::player().tutorial);
    EXPECT_EQ(PlayScene::player().Gold, 3000);
    EXPECT_EQ(PlayScene::player().Dia, 20);
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curStage == 1; }, 4.0));
    EXPECT_TRUE(s.waitForServing());
}

TEST(PlayTutorial, StartOnAnEarlyPagePaysOnceAndALaterVisitOnlyResumes) {
    PlayScene s("tutorial_early_start");
    newPlayer(s);
    s.click("Tutorial/SkipPopup/SeeTutorialButton");
    // Three presses from page 0 give page 3, so start is taken long before the last page.
    for (int i = 0; i < 3; ++i) s.click("Tutorial/NextButton");
    ASSERT_EQ(visiblePage(s), 3);
    s.click("Tutorial/StartButton");
    EXPECT_EQ(PlayScene::player().Gold, 3000);
    EXPECT_EQ(PlayScene::player().Dia, 20);
    ASSERT_TRUE(s.waitForServing());

    // Opened again from the help button during a serving: play is held, page 0 shows alone,
    // start resumes from any page.
    s.click("MenuBar/TutorialButton");
    EXPECT_EQ(visiblePage(s), 0);
    s.backend.runFrames(2);
    EXPECT_FALSE(s.control().playRunning());
    s.click("Tutorial/NextButton");
    s.click("Tutorial/StartButton");
    EXPECT_FALSE(s.manager().tutorial->activeInHierarchy());
    // Start has now been pressed twice in this profile, and the balance is still that of the first
    // press.
    EXPECT_EQ(PlayScene::player().Gold, 3000);   // paid already
    EXPECT_EQ(PlayScene::player().Dia, 20);
    EXPECT_TRUE(s.control().playRunning());
    s.backend.runSeconds(0.55);
    s.tapTag("CanRing");
    // 3000 from the reward plus 9 for the can just opened: the tap counts again after the resume.
    EXPECT_EQ(PlayScene::player().Gold, 3009);
}

TEST(PlayTutorial, SkippingStartsPlayWithoutTheRewardWhichALaterStartPays) {
    PlayScene s("tutorial_skip");
    newPlayer(s);
    s.click("Tutorial/SkipPopup/SkipButton");
    EXPECT_FALSE(s.manager().tutorial->activeInHierarchy());
    EXPECT_FALSE(PlayScene::player().newPlayer);
    // Skipping clears newPlayer but leaves tutorial false. That flag turns true with the payout,
    // so the start further down can still pay.
    EXPECT_FALSE(PlayScene::player().tutorial);
    EXPECT_EQ(PlayScene::player().Gold, 0);
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curStage == 1; }, 4.0));

    s.click("MenuBar/TutorialButton");
    // Two presses from page 0, so this first paying start comes from page 2.
    s.click("Tutorial/NextButton");
    s.click("Tutorial/NextButton");
    s.click("Tutorial/StartButton");
    EXPECT_EQ(PlayScene::player().Gold, 3000);
    EXPECT_EQ(PlayScene::player().Dia, 20);
    EXPECT_TRUE(PlayScene::player().tutorial);
}
