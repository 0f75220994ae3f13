// The desktop stand-ins for the phone services: permissions, the advertising service (rewarded
// video cover, banner strip) and the local game-services account. Every answer arrives between
// frames, never inside the call.
#include "app/CommandLine.h"
#include "app/DesktopAds.h"
#include "app/DesktopGameServices.h"
#include "app/DesktopPermissions.h"
#include "app/Headless.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A headless world with one scene that holds only a Canvas, and the list of event names in order
// of arrival. The backend is built from world, so world must be declared first. The tests create
// their services after this object, so those are destroyed while the world they refer to still
// exists.
struct DesktopWorld {
    plat::World world;
    plat::HeadlessBackend backend{world};
    std::vector<std::string> events;

    // The name picks the data folder, so tests with different names do not read each other's
    // files. The folder is wiped first unless keep is set; a second world with the same name and
    // keep set finds what the earlier one stored.
    explicit DesktopWorld(const std::string& name, bool keep = false) {
        const std::string dir = ::testing::TempDir() + "/desktop_" + name;
        if (!keep) fs::remove_all(dir);
        world.app().setDataDir(dir);
        world.registerScene("Empty", [](plat::World& w) { w.createObject("Canvas").addComponent<plat::Canvas>(); });
        world.loadSceneNow("Empty");
    }

    // The callbacks hold this, so the DesktopWorld must stay where it is for as long as a service
    // may still call them. Both arguments of onRewarded are dropped because the tests compare just
    // the order of events.
    plat::RewardedVideoEvents recorder() {
        plat::RewardedVideoEvents e;
        e.onLoaded = [this] { events.push_back("loaded"); };
        e.onFailedToLoad = [this](const std::string& m) { events.push_back("failed: " + m); };
        e.onOpening = [this] { events.push_back("opening"); };
        e.onStarted = [this] { events.push_back("started"); };
        e.onClosed = [this] { events.push_back("closed"); };
        e.onRewarded = [this](const std::string&, double) { events.push_back("rewarded"); };
        e.onLeavingApplication = [this] { events.push_back("left"); };
        return e;
    }

    // Presses at the object's position on the screen rather than calling the object, so whatever
    // covers that point can take the press. ASSERT_NE leaves only this helper: when the path is
    // not found, the test is marked failed, nothing is pressed and the caller carries on.
    void click(const std::string& path) {
        plat::SceneObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        backend.press(plat::World::canvasToScreen(o->worldPosition()));
        backend.release();
        backend.runFrames(2);
    }
};

}  // namespace

TEST(DesktopPermissions, TheGamesPermissionsCountAsGrantedAndAnswersComeLater) {
    // Answers wait in this queue until drain is called, so the test needs neither a world nor
    // frames.
    plat::EventQueue q;
    DesktopPermissions p(q);
    for (const char* name : {"android.permission.RECORD_AUDIO", "android.permission.READ_EXTERNAL_STORAGE",
                             "android.permission.WRITE_EXTERNAL_STORAGE"})
        EXPECT_TRUE(p.check(name)) << name;
    EXPECT_FALSE(p.check("android.permission.CAMERA"));
    std::vector<std::pair<std::string, bool>> answers;
    p.request("android.permission.CAMERA", [&](bool g) { answers.emplace_back("camera", g); });
    p.request("android.permission.RECORD_AUDIO", [&](bool g) { answers.emplace_back("audio", g); });
    // An answer given inside request would already be in the list here.
    EXPECT_TRUE(answers.empty());
    q.drain();
    // One drain delivers both answers in the order of the requests, and a refusal reaches its
    // callback just as a grant does.
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"camera", false}, {"audio", true}}));
}

TEST(DesktopAds, RewardedVideoDeliversItsEventsInOrderAndPaysOnlyWhenWatched) {
    struct Case {
        const char* what;
        bool watch;
        std::vector<std::string> expected;
    };
    // The two runs differ by one event: "rewarded" comes before "closed" when the video was
    // watched and is absent when it was skipped.
    const Case cases[] = {
        {"watched", true, {"loaded", "opening", "started", "rewarded", "closed"}},
        {"skipped", false, {"loaded", "opening", "started", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopWorld w(std::string("video-") + c.what);
        DesktopServiceSettings settings;
        settings.adVideoSeconds = 2.f;
        DesktopAds ads(w.world, settings);
        ads.initialize("app");
        ads.setRewardedEvents(w.recorder());
        ads.showRewarded();   // nothing loaded: nothing happens
        EXPECT_FALSE(ads.videoShowing());
        ads.loadRewarded("unit");
        EXPECT_FALSE(ads.isRewardedLoaded());   // loads complete later
        w.backend.runFrames(1);
        ASSERT_TRUE(ads.isRewardedLoaded());

        ads.showRewarded();
        EXPECT_TRUE(ads.videoShowing());
        EXPECT_FALSE(ads.isRewardedLoaded());   // one video, one show
        // Read after the show has begun, as the base for checking that the game's clock stops.
        const double gameTime = w.world.time().time();
        w.backend.runFrames(1);
        if (c.watch) {
            // 2.1 seconds is just past the 2-second video, so the watched run reaches its end and
            // the button's label can be checked. The skipped run closes after a single frame.
            w.backend.runSeconds(2.1);
            EXPECT_EQ(w.world.find("RewardedVideo/AdCloseButton/Text")->getComponent<plat::Text>()->text, "닫기");
        }
        // Like a phone's game behind the video, the game stood still while it played.
        EXPECT_TRUE(w.world.suspended());
        // At most one frame of 1/60 s may pass on the game's clock after the show, though the
        // watched run lasts more than two seconds. The 1e-9 absorbs floating-point rounding.
        EXPECT_LE(w.world.time().time(), gameTime + 1.0 / 60 + 1e-9);
        w.click("RewardedVideo/AdCloseButton");
        w.backend.runFrames(1);
        EXPECT_FALSE(ads.videoShowing());
        EXPECT_FALSE(w.world.suspended());
        // Compares the whole list, so a repeated, missing or misplaced event fails as well.
        EXPECT_EQ(w.events, c.expected);
    }
}

TEST(DesktopAds, TheVideoTakesThePressesMeantForTheGame) {
    DesktopWorld w("video-cover");
    int pressed = 0;
    auto& game = w.world.find("Canvas")->createChild("GameButton");
    // As large as the 1080 by 1920 canvas, so the video has to cover the game and not merely draw
    // over part of it.
    game.setSize(1080, 1920);
    game.addComponent<plat::Button>().addSceneHandler([&] { ++pressed; });
    // Shows that the button answers at all; otherwise a count that stays the same under the video
    // would prove nothing.
    w.click("Canvas/GameButton");
    ASSERT_EQ(pressed, 1);

    DesktopAds ads(w.world, DesktopServiceSettings{});
    ads.loadRewarded("unit");
    w.backend.runFrames(1);
    ads.showRewarded();
    w.backend.runFrames(1);
    // The same press at the same point as before. With the video up it does not reach the button,
    // so the count stays at 1.
    w.click("Canvas/GameButton");
    EXPECT_EQ(pressed, 1);
}

TEST(DesktopAds, FailingSettingMakesEveryLoadFail) {
    DesktopWorld w("video-fails");
    DesktopServiceSettings settings;
    settings.adsFailToLoad = true;
    DesktopAds ads(w.world, settings);
    ads.setRewardedEvents(w.recorder());
    ads.loadRewarded("unit");
    // A failed load is reported between frames too, so one frame has to run before the event can
    // be read.
    w.backend.runFrames(1);
    EXPECT_FALSE(ads.isRewardedLoaded());
    ASSERT_EQ(w.events.size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // wording of the message free.
    EXPECT_EQ(w.events[0].rfind("failed: ", 0), 0u);
}

TEST(DesktopAds, BannerIsAStripAlongTheBottomThatShowsOnceLoaded) {
    DesktopWorld w("banner");
    DesktopAds ads(w.world, DesktopServiceSettings{});
    // A width of 0 gives a strip across the whole canvas: it measures 1080 below, while the height
    // stays at the 150 asked for.
    const plat::BannerId id = ads.createBanner("unit", plat::BannerSize{0.f, 150.f}, plat::BannerPosition::Bottom);
    ads.loadBanner(id);
    // Asked for before the load is in. The wish is remembered, and the banner appears after the
    // next frame without a second call.
    ads.showBanner(id);
    EXPECT_FALSE(ads.bannerShowing(id));   // shows when the load has come in
    w.backend.runFrames(1);
    ASSERT_TRUE(ads.bannerShowing(id));
    plat::SceneObject* strip = w.world.find("AdBanner/Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->size().x, 1080.f);
    // The canvas has its origin at the centre, so its bottom edge is at -960. A strip 150 high
    // resting on it has its centre at -960 + 75 = -885, which is -(1920 - 150) / 2.
    EXPECT_EQ(strip->worldPosition().y, -(1920.f - 150.f) / 2);

    ads.hideBanner(id);
    EXPECT_FALSE(ads.bannerShowing(id));
    // Hiding keeps the loaded banner, so it is back at once, with no new load and no frame in
    // between.
    ads.showBanner(id);
    EXPECT_TRUE(ads.bannerShowing(id));
    ads.destroyBanner(id);
    w.backend.runFrames(1);
    EXPECT_EQ(w.world.find("AdBanner"), nullptr);
    ads.showBanner(id);   // a destroyed banner is gone for good
    EXPECT_FALSE(ads.bannerShowing(id));
}

TEST(DesktopGameServices, LocalAccountKeepsAchievementsAndBestScores) {
    std::vector<std::string> answers;
    // Builds a callback that adds its label and the outcome to answers. The label is kept as a
    // pointer, which is fine for the string literals used here but not for a temporary string.
    auto note = [&](const char* what) { return [&answers, what](bool ok) { answers.push_back(std::string(what) + (ok ? " ok" : " refused")); }; };
    {
        DesktopWorld w("account");
        DesktopGameServices gs(w.world, DesktopServiceSettings{});
        gs.initialize();
        gs.reportScore(5, "board", note("early score"));   // not signed in yet
        gs.authenticate(note("sign-in"));
        // Neither the refused score nor the sign-in has answered yet; both arrive with the next
        // frame, in the order they were asked.
        EXPECT_TRUE(answers.empty());
        w.backend.runFrames(1);
        EXPECT_TRUE(gs.isAuthenticated());
        // The highest score, 40, stands in the middle and 37 comes twice, so keeping the first,
        // the last or a list of reports would all give a wrong result. An empty callback is
        // allowed.
        for (int64_t s : {12, 37, 3, 40, 37, 1, 2, 4, 5, 6, 7, 8}) gs.reportScore(s, "board", {});
        gs.reportProgress("welcome", 100.0, note("achievement"));
        gs.reportProgress("welcome", 50.0, {});   // progress never goes back
        w.backend.runFrames(1);
        EXPECT_EQ(answers, (std::vector<std::string>{"early score refused", "sign-in ok", "achievement ok"}));
        // One player, one row: the best of every report.
        EXPECT_EQ(gs.bestScores("board"), (std::vector<int64_t>{40}));

        gs.showLeaderboardUI("board");
        ASSERT_TRUE(gs.leaderboardShowing());
        EXPECT_EQ(w.world.find("LeaderboardScreen/Panel/Scores/Row1")->getComponent<plat::Text>()->text, "1위   40개");
        w.click("LeaderboardScreen/Panel/LeaderboardCloseButton");
        EXPECT_FALSE(gs.leaderboardShowing());
    }
    // The account outlives the run.
    DesktopWorld again("account", /*keep=*/true);
    DesktopGameServices gs(again.world, DesktopServiceSettings{});
    // initialize reads the stored account. The progress and the score can be read below without
    // signing in again.
    gs.initialize();
    EXPECT_EQ(gs.achievementProgress("welcome"), 100.0);
    EXPECT_EQ(gs.bestScores("board").front(), 40);
}

TEST(DesktopGameServices, EarlierFileWithManyScoresOfThePlayerKeepsItsBestAndLowerReportsChangeNothing) {
    DesktopWorld w("account-many");
    const std::string path = w.world.app().dataPath(DesktopGameServices::kFileName);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // initialize reads it. "other" holds text where a list belongs: it counts as having no scores
    // and does not spoil the rest of the file.
    std::ofstream(path) << R"({"achievements":{},"scores":{"board":[12,40,37],"other":"not a list"}})";
    DesktopGameServices gs(w.world, DesktopServiceSettings{});
    gs.initialize();
    EXPECT_EQ(gs.bestScores("board"), (std::vector<int64_t>{40}));
    EXPECT_TRUE(gs.bestScores("other").empty());
    gs.authenticate({});
    w.backend.runFrames(1);

    std::vector<bool> answers;
    gs.reportScore(39, "board", [&](bool ok) { answers.push_back(ok); });
    w.backend.runFrames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true}));   // accepted, as a service answers a lower score
    EXPECT_EQ(gs.bestScores("board"), (std::vector<int64_t>{40}));

    // No frame runs between this report and the second world's reading of the folder, so the new
    // best must be in the file by the time reportScore returns.
    gs.reportScore(41, "board", {});
    DesktopWorld again("account-many", /*keep=*/true);
    DesktopGameServices reread(again.world, DesktopServiceSettings{});
    reread.initialize();
    EXPECT_EQ(reread.bestScores("board"), (std::vector<int64_t>{41}));
}

TEST(DesktopGameServices, SettingMakesSignInFailAndNothingIsStored) {
    DesktopWorld w("account-refuses");
    DesktopServiceSettings settings;
    settings.signInFails = true;
    DesktopGameServices gs(w.world, settings);
    std::vector<bool> answers;
    gs.authenticate([&](bool ok) { answers.push_back(ok); });
    w.backend.runFrames(1);
    // After the failed sign-in this is refused through its callback, which gives the second false
    // in answers.
    gs.reportProgress("welcome", 100.0, [&](bool ok) { answers.push_back(ok); });
    gs.showLeaderboardUI("board");
    w.backend.runFrames(1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(gs.isAuthenticated());
    EXPECT_FALSE(gs.leaderboardShowing());
    // A refused report must not even create the file.
    EXPECT_FALSE(fs::exists(w.world.app().dataPath(DesktopGameServices::kFileName)));
}

TEST(DesktopGameServices, UnreadableAccountFileIsSetAsideAndAFreshOneKept) {
    DesktopWorld w("account-corrupt");
    const std::string path = w.world.app().dataPath(DesktopGameServices::kFileName);
    std::ofstream(path) << "{not json";
    DesktopGameServices gs(w.world, DesktopServiceSettings{});
    gs.initialize();
    // The bad file is kept under a new name, so its content is not lost when the next report
    // writes a fresh account.
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
    EXPECT_TRUE(w.backend.logged("moved aside as .corrupt"));
    gs.authenticate({});
    w.backend.runFrames(1);
    bool stored = false;
    gs.reportScore(9, "board", [&](bool ok) { stored = ok; });
    w.backend.runFrames(1);
    // Setting the old file aside leaves the service usable: signing in and storing a score work in
    // the same run.
    EXPECT_TRUE(stored);
    EXPECT_EQ(gs.bestScores("board"), (std::vector<int64_t>{9}));
}

TEST(DesktopServices, TheProgramsWorldRunsOnThem) {
    const std::string dir = ::testing::TempDir() + "/desktop_program";
    fs::remove_all(dir);
    // The first entry is the program's name, and the 6 passed to parse must match the number of
    // entries. dir has to outlive the array because c_str() points into it.
    const char* argv[] = {"catcounter", "--headless", "--data-dir", dir.c_str(), "--script", "-"};
    std::string error;
    auto cl = CommandLine::parse(6, argv, error);
    ASSERT_TRUE(cl) << error;
    plat::World world;
    plat::HeadlessBackend backend(world);
    std::ostringstream err;
    ASSERT_TRUE(prepareWorld(world, *cl, err)) << err.str();
    // Granted on the desktop, so the title asks for nothing; the local account signs in.
    EXPECT_TRUE(world.services().permissions().check("android.permission.RECORD_AUDIO"));
    plat::Driver driver(world, backend);
    std::ostringstream out;
    // The script runs from this text. Its frames let queued answers arrive before the press and
    // let the scene change take effect after it.
    ASSERT_EQ(driver.runScriptText("frames 2\nclick StartButton\nframes 2\n", out, err), plat::Driver::kOk) << err.str();
    EXPECT_EQ(world.activeScene(), "TinlarkNIntro");
    EXPECT_TRUE(world.services().gameServices().isAuthenticated());
}
