// Audio sources as the headless backend records them, and service fakes on the event queue.
#include "platform/EngineFixture.h"

#include "platform/AudioSource.h"
#include "platform/fakes/FakeAdsSdk.h"
#include "platform/fakes/FakeGameServices.h"
#include "platform/fakes/FakePermissions.h"

namespace {

// Checks sound playback, outside services and a few application calls without real devices. Audio
// calls both change what a source reports and leave an ordered record in the backend. The service
// fakes share the world's event queue, so an answer fired by a test reaches its callback only once
// a frame runs. The application test reads a counter in the backend and the paths built from the
// data directory.
TEST_F(EngineTest, AudioSourceRecordsOperationsAndFollowsClipLength) {
    scene("S", [](plat::World& w) { w.createObject("BGM").addComponent<plat::AudioSource>().clip = "Idle"; });
    auto* src = world.find("BGM")->getComponent<plat::AudioSource>();
    src->setLoop(false);
    src->play();
    EXPECT_TRUE(src->isPlaying());
    src->pause();
    EXPECT_FALSE(src->isPlaying());
    src->resume();
    EXPECT_TRUE(src->isPlaying());
    src->playOneShot("can_open", 0.5f);
    world.audio().pauseAll();
    EXPECT_FALSE(src->isPlaying());
    world.audio().resumeAll();
    src->stop();
    EXPECT_FALSE(src->isPlaying());
    std::vector<std::string> ops;
    // Each record becomes operation, source and clip with a space between. The calls that act on
    // all sources have neither source nor clip, which is why their expected text ends in two
    // spaces.
    for (const auto& a : backend.audio) ops.push_back(a.op + " " + a.source + " " + a.clip);
    EXPECT_EQ(ops, (std::vector<std::string>{"play BGM Idle", "pause BGM Idle", "resume BGM Idle",
                                             "playOneShot BGM can_open", "pauseAll  ", "resumeAll  ",
                                             "stop BGM Idle"}));
    // A short clip stops being played when its length has run out.
    src->clip = "but_click";
    src->play();
    // The length must be above zero, or the wait below would not show that playing ends with the
    // clip.
    const double len = world.sounds().length("but_click");
    ASSERT_GT(len, 0);
    // The extra 0.05 s is three frames, so the end of the clip is surely passed.
    backend.runSeconds(len + 0.05);
    EXPECT_FALSE(src->isPlaying());
    src->setLoop(true);
    src->play();
    backend.runSeconds(len * 3);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(EngineTest, ServiceEventsArriveBetweenFrames) {
    auto ads = std::make_shared<plat::FakeAdsSdk>(world.events());
    // The services and the test share the fake, so the test can go on firing events through its
    // own pointer.
    world.services().setAds(ads);
    std::vector<std::string> got;
    plat::RewardedVideoEvents ev;
    ev.onLoaded = [&] { got.push_back("loaded"); };
    ev.onRewarded = [&](const std::string& type, double amount) { got.push_back(type + std::to_string(int(amount))); };
    ev.onClosed = [&] { got.push_back("closed"); };
    world.services().ads().setRewardedEvents(ev);
    world.services().ads().loadRewarded("unit");
    ads->fireLoaded();
    EXPECT_TRUE(got.empty()) << "never inside the caller";
    backend.runFrames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(world.services().ads().isRewardedLoaded());
    // Both events wait in the queue and arrive in one frame, in the order they were fired.
    ads->fireRewarded("coin", 2);
    ads->fireClosed();
    backend.runFrames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"loaded", "coin2", "closed"}));

    auto gs = std::make_shared<plat::FakeGameServices>(world.events());
    world.services().setGameServices(gs);
    bool signedIn = false;
    world.services().gameServices().authenticate([&](bool ok) { signedIn = ok; });
    // The sign-in request stays open until it is answered here, and the callback then runs in the
    // next frame.
    ASSERT_TRUE(gs->answerNext(true));
    backend.runFrames(1);
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(world.services().gameServices().isAuthenticated());

    auto perms = std::make_shared<plat::FakePermissions>(world.events());
    world.services().setPermissions(perms);
    int answers = 0;
    // A grant adds 1 and a refusal adds 100, so a total of exactly 100 means one refusal and no
    // second answer.
    world.services().permissions().request("android.permission.VIBRATE", [&](bool g) { answers += g ? 1 : 100; });
    // Nobody asked for this permission, so there is no request to answer.
    EXPECT_FALSE(perms->answer("android.permission.CAMERA", true));
    EXPECT_TRUE(perms->answer("android.permission.VIBRATE", false));
    backend.runFrames(1);
    EXPECT_EQ(answers, 100);
    EXPECT_FALSE(world.services().permissions().check("android.permission.VIBRATE"));
}

TEST_F(EngineTest, VibrationAndDataDirectory) {
    world.app().vibrate();
    EXPECT_EQ(backend.vibrations, 1);
    const std::string dir = ::testing::TempDir() + "catcounter-app-test";
    world.app().setDataDir(dir);
    // The name brings its own leading slash, which must not be doubled in the joined path.
    EXPECT_EQ(world.app().dataPath("/playerInfo.dat"), dir + "/playerInfo.dat");
    EXPECT_STREQ(plat::App::version(), CATCOUNTER_VERSION);
}

}  // namespace
