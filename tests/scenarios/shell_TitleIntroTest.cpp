// From the title through the intro story: the start button's two roads, the nineteen steps with
// the answer yes, the answer no and its way out, the version label and the permission requests.
#include "scenarios/ShellScene.h"

#include "platform/Image.h"
#include "platform/ScreenExtension.h"
#include "platform/ScreenView.h"
#include "platform/SkeletonAnimation.h"
#include "shell/IntroScript.h"
#include "shell/RequestPermissionScript.h"

using shelltest::ShellScene;

namespace {

// Looks the object up by name on every call, so it works only while the scene that holds
// IntroManager is loaded.
IntroScript& intro(ShellScene& s) {
    auto* o = s.find("IntroManager");
    EXPECT_NE(o, nullptr);
    return *o->getComponent<IntroScript>();
}

// Runs until the scene load the last press asked for has happened.
void settle(ShellScene& s) { s.backend.runFrames(2); }

// Every picture that carries on past the reference screen: its continuation shows exactly while
// the picture does (and the view is extended), with the picture's own art continued and tint.
// Returns how many continuations show.
int checkContinuations(ShellScene& s, bool extended, const std::string& when) {
    int showing = 0;
    s.world.forEachObject([&](plat::SceneObject& o) {
        const auto* ext = o.getComponent<plat::ScreenExtension>();
        const auto* own = o.getComponent<plat::Image>();
        if (!ext || !own) return;
        const plat::SceneObject* wide = ext->extension.get();
        ASSERT_NE(wide, nullptr) << o.name();
        const bool shows = wide->activeInHierarchy();
        EXPECT_EQ(shows, extended && o.activeInHierarchy()) << o.name() << " " << when;
        if (!shows) return;
        ++showing;
        const auto* art = wide->getComponent<plat::Image>();
        EXPECT_EQ(art->picture.path, own->picture.path + "Wide") << when;
        EXPECT_TRUE(art->picture.valid()) << art->picture.path;
        EXPECT_EQ(art->color, own->color) << o.name();
        EXPECT_FALSE(art->raycastTarget) << o.name();
    });
    return showing;
}

}  // namespace

TEST(ShellTitle, StartButtonTakesEachPlayerTheirWay) {
    struct Case {
        bool newPlayer;
        const char* scene;
    };
    // Both rows press the same button and differ only in the newPlayer flag, so the flag alone
    // must decide the destination.
    for (const Case& c : {Case{true, "TinlarkNIntro"}, Case{false, "GameScene"}}) {
        ShellScene s(std::string("title-") + c.scene);
        s.load();
        ASSERT_EQ(s.world.activeScene(), s.world.firstScene());
        ASSERT_TRUE(s.shown("Canvas/StartButton"));
        ShellScene::player().newPlayer = c.newPlayer;   // the stores have started and loaded
        s.click("Canvas/StartButton");
        settle(s);
        EXPECT_EQ(s.world.activeScene(), c.scene) << "newPlayer " << c.newPlayer;
    }
}

TEST(ShellTitle, VersionLabelIsTheVersionAndNothingElse) {
    ShellScene s("version");
    s.load();
    EXPECT_EQ(s.text("Canvas/VersionText"), std::string("Version : ") + plat::App::version());
}

TEST(ShellTitle, OnlyMissingPermissionsAreRequested) {
    const auto& all = RequestPermissionScript::kPermissions;
    ShellScene s("permissions");
    // With the middle of the three granted, the requests must be the first and the third, in that
    // order.
    s.permissions->granted[all[1]] = true;   // storage read granted earlier
    s.load();
    EXPECT_EQ(s.permissions->requests, (std::vector<std::string>{all[0], all[2]}));
    // Both asked at once, without waiting for the first answer.
    EXPECT_EQ(s.permissions->pendingCount(), 2u);

    ShellScene again("permissions-granted");
    // Granted before the load, because the requests are made during it.
    for (const char* p : all) again.permissions->granted[p] = true;
    again.load();
    EXPECT_TRUE(again.permissions->requests.empty());
}

TEST(ShellIntro, StartShowsOnlyTheFirstLineAndTheNextButton) {
    ShellScene s("intro-start");
    s.load("TinlarkNIntro");
    IntroScript& i = intro(s);
    EXPECT_EQ(i.ButtonNum, 0);
    EXPECT_EQ(i.DeathNum, 0);
    EXPECT_TRUE(s.shown("Canvas/NextButton"));
    EXPECT_TRUE(s.shown("Canvas/Text001_00"));
    // The list holds each widget that the yes and no tests below expect to appear later, so none
    // of them can pass there merely by having been visible from the start. EXPECT keeps the loop
    // going, and the message names the widget that failed.
    for (const char* hidden : {"Question", "GoAwayHuman", "DeathBtn", "QuitButton", "SleepHuman", "CatBulloon001",
                               "Text001_01", "Frame002", "Cat002_00", "Cat002_01", "Text002", "Can_003", "Frame003",
                               "Frame003_05", "Frame004", "Cat004_04", "Cat005_05", "Frame005_07", "Human006",
                               "TextLine006"})
        EXPECT_FALSE(s.shown(std::string("Canvas/") + hidden)) << hidden;
}

TEST(ShellIntro, YesLeadsThroughEveryStepIntoThePlayScene) {
    ShellScene s("intro-yes");
    s.load("TinlarkNIntro");
    // What each press of the next button brings onto the screen.
    const char* const shownAfter[] = {"SleepHuman", "CatBulloon001", "Text001_01", "Frame002",
                                      "Cat002_00",  "Cat002_01",     "Text002",    "Question"};
    // Press n brings entry n - 1 and leaves ButtonNum at n: the third press shows Text001_01 at 3,
    // and the eighth shows the question at 8.
    for (int press = 0; press < 8; ++press) {
        s.click("Canvas/NextButton");
        EXPECT_EQ(intro(s).ButtonNum, press + 1);
        EXPECT_TRUE(s.shown(std::string("Canvas/") + shownAfter[press])) << "press " << press + 1;
    }
    EXPECT_FALSE(s.shown("Canvas/SleepHuman"));   // the first frame went at step 4
    EXPECT_FALSE(s.shown("Canvas/NextButton"));   // the question takes its place

    s.click("Canvas/Question/YesButton");
    // The answer moves the counter from 8 straight to 10. Step 9 belongs to the answer no, so both
    // roads share one counter without meeting.
    EXPECT_EQ(intro(s).ButtonNum, 10);
    EXPECT_FALSE(s.shown("Canvas/Question"));
    EXPECT_FALSE(s.shown("Canvas/Frame002"));
    EXPECT_TRUE(s.shown("Canvas/NextButton"));
    EXPECT_TRUE(s.shown("Canvas/Can_003"));

    const char* const laterShown[] = {"Frame003", "Frame003_05", "Frame004", "Cat004_04",
                                      "Cat005_05", "Frame005_07", "Human006", "TextLine006"};
    // These presses are steps 11 to 18: press 0 shows Frame003 at step 11 and press 7 shows
    // TextLine006 at step 18. The scene is checked each time so that an early jump to the play
    // scene is caught at its step.
    for (int press = 0; press < 8; ++press) {
        s.click("Canvas/NextButton");
        EXPECT_TRUE(s.shown(std::string("Canvas/") + laterShown[press])) << "step " << 11 + press;
        EXPECT_EQ(s.world.activeScene(), "TinlarkNIntro");
    }
    // It came at step 15 (index 4 in the list) and must be gone by step 18.
    EXPECT_FALSE(s.shown("Canvas/Cat005_05"));
    s.click("Canvas/NextButton");   // the ninth press after the answer: step 19
    // The press only asks for the scene change, so frames have to run before the active scene is
    // read.
    settle(s);
    EXPECT_EQ(s.world.activeScene(), "GameScene");
}

TEST(ShellIntro, NoEndsTheStoryAndItsButtonQuits) {
    {
        // The inner block destroys this scene before another is built under the same name, as an
        // application closes before it starts again.
        ShellScene s("intro-no");
        s.load("TinlarkNIntro");
        // Eight presses are what it takes to reach the question; with fewer, there is no NoButton
        // on the screen to press.
        s.clickTimes("Canvas/NextButton", 8);
        s.click("Canvas/Question/NoButton");
        IntroScript& i = intro(s);
        EXPECT_EQ(i.ButtonNum, 9);
        EXPECT_FALSE(s.shown("Canvas/Question"));
        EXPECT_FALSE(s.shown("Canvas/Frame002"));
        EXPECT_FALSE(s.shown("Canvas/Text002"));
        EXPECT_FALSE(s.shown("Canvas/NextButton"));
        EXPECT_TRUE(s.shown("Canvas/GoAwayHuman"));
        EXPECT_TRUE(s.shown("Canvas/DeathBtn"));
        // Copied as a string, because the next press rewrites the text of this same widget.
        const std::string storyEnding = i.GetoutHear->text;
        // The closing line must not be there yet, otherwise the check after the press would prove
        // nothing.
        EXPECT_NE(storyEnding, IntroScript::kNoAnswerEnding);

        s.click("Canvas/DeathBtn");
        EXPECT_EQ(i.GetoutHear->text, "우리 게임을 즐길 자격이 없다!");
        EXPECT_FALSE(s.shown("Canvas/DeathBtn"));
        EXPECT_TRUE(s.shown("Canvas/QuitButton"));
        // Leaving takes two presses: DeathBtn changes the text and uncovers QuitButton, and only
        // QuitButton asks the application to quit.
        EXPECT_FALSE(s.world.app().quitRequested());

        s.click("Canvas/QuitButton");
        EXPECT_TRUE(s.world.app().quitRequested());
        // Quitting is recorded as a request and loads no other scene.
        EXPECT_EQ(s.world.activeScene(), "TinlarkNIntro");
    }
    // The next start of the application: still a new player, so the intro again.
    ShellScene restart("intro-no", /*keepData=*/true);
    restart.load();
    restart.click("Canvas/StartButton");
    settle(restart);
    // Answering no must leave the player marked as new, since that flag is what sends the start
    // button to the intro and not to the play scene.
    EXPECT_EQ(restart.world.activeScene(), "TinlarkNIntro");
}

TEST(ShellScreen, TheTitleAndEveryStoryPageCarryOnPastATallScreen) {
    const plat::ScreenView phone = plat::ScreenView::fit(1080, 2400, {0, 80, 0, 48});
    {
        ShellScene s("screen-title");
        s.load();
        s.world.setScreenView(phone);
        s.backend.runFrames(1);
        EXPECT_EQ(checkContinuations(s, true, "title"), 2);   // the shop street behind, the counter in front
    }
    // Both answers: pages come and go, and no continuation stays behind a page that went.
    for (const bool yes : {true, false}) {
        ShellScene s(yes ? "screen-intro-yes" : "screen-intro-no");
        s.load("TinlarkNIntro");
        s.world.setScreenView(phone);
        s.backend.runFrames(1);
        checkContinuations(s, true, "the first line");
        for (int press = 1; press <= 8; ++press) {
            s.click("Canvas/NextButton");
            EXPECT_GE(checkContinuations(s, true, "press " + std::to_string(press)), 1) << press;
        }
        s.click(yes ? "Canvas/Question/YesButton" : "Canvas/Question/NoButton");
        EXPECT_GE(checkContinuations(s, true, "the answer"), 1);
        if (yes) {
            for (int press = 1; press <= 8; ++press) {
                s.click("Canvas/NextButton");
                EXPECT_GE(checkContinuations(s, true, "step " + std::to_string(10 + press)), 1);
            }
        }
        // Back on the reference screen every continuation hides; on the phone again they are back.
        s.world.setScreenView({});
        s.backend.runFrames(1);
        EXPECT_EQ(checkContinuations(s, false, "reference screen"), 0);
        s.world.setScreenView(phone);
        s.backend.runFrames(1);
        EXPECT_GE(checkContinuations(s, true, "the phone again"), 1);
    }
}

TEST(ShellMusic, TheTitleAndTheIntroPlayTheCafeTuneAtTheSavedMusicVolume) {
    for (const char* scene : {"Title", "TinlarkNIntro"}) {
        SCOPED_TRACE(scene);
        ShellScene s(std::string("music-") + scene);
        ShellScene::option().bgmVol = 0.3f;   // as if loaded: the stores keep what is set before they start
        s.load(scene);
        s.backend.runFrames(1);
        size_t plays = 0;
        // The log also holds other operations and clips, so only "play" entries of "Idle" are
        // examined and counted.
        for (const auto& a : s.backend.audio) {
            if (a.op != "play" || a.clip != "Idle") continue;
            ++plays;
            EXPECT_TRUE(a.loop);
            EXPECT_FLOAT_EQ(a.volume, 0.3f);
        }
        // Zero would mean a silent scene, and two would mean the tune was started twice. The count
        // also guards the loop above, whose checks pass unseen when nothing matches.
        EXPECT_EQ(plays, 1u);
    }
}

TEST(ShellTitle, TheTitlesCatsAreRigsThatBreatheAndBlink) {
    ShellScene s("title-cats");
    s.load();
    int cats = 0;
    s.world.forEachObject([&](plat::SceneObject& o) {
        // A cat is recognised by its skeleton component, not by its name, so any other rig added
        // to the title would change the count of five.
        if (auto* rig = o.getComponent<plat::SkeletonAnimation>()) {
            ++cats;
            EXPECT_EQ(rig->state().currentAnimation(0), "idle") << o.name();
            // Guards the dereference below. Inside the lambda a failed ASSERT leaves only this
            // visit, so the walk goes on to the remaining objects.
            ASSERT_NE(rig->state().current(0), nullptr);
            EXPECT_TRUE(rig->state().current(0)->loop);
        }
    });
    EXPECT_EQ(cats, 5);
}
