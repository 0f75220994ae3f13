// A suspended world (the game behind a full-screen ad): game time stands still, sequences and
// the game's components wait, and only what runs while suspended moves on.
#include "platform/EngineFixture.h"

namespace {

plat::Sequence markAfter(double seconds, int* marks) {
    co_await plat::wait(seconds);
    ++*marks;
}

}  // namespace

TEST_F(EngineTest, SuspendedWorldFreezesGameTimeSequencesAndUpdates) {
    int gameUpdates = 0, adUpdates = 0, marks = 0;
    float adSeconds = 0.f;
    scene("Suspend", [&](plat::World& w) {
        w.createObject("Game").addComponent<EngineProbe>().onUpdate = [&](EngineProbe&) { ++gameUpdates; };
        auto& ad = w.createObject("Ad");
        ad.setRunsWhileSuspended(true);
        ad.createChild("Countdown").addComponent<EngineProbe>().onUpdate = [&](EngineProbe& p) {
            ++adUpdates;
            adSeconds += p.world().time().realDeltaTime();
        };
    });
    auto* game = object("Game").getComponent<EngineProbe>();
    game->startSequence(markAfter(0.5, &marks));
    backend.runFrames(6);                       // frames 0..5: t = 5/60
    const double before = world.time().time();
    ASSERT_EQ(gameUpdates, 6);

    world.setSuspended(true);
    backend.runFrames(60);                      // a second behind the ad
    EXPECT_EQ(gameUpdates, 6);
    EXPECT_EQ(adUpdates, 66);                   // the ad's child kept its calls
    EXPECT_EQ(marks, 0);                        // the wait did not run out
    EXPECT_NEAR(world.time().time(), before + 1.0 / 60, 1e-9);   // only the frame before it counted

    world.setSuspended(false);
    backend.runFrames(23);                      // the game goes on from 6/60 s: now at 28/60 s
    EXPECT_EQ(marks, 0);
    backend.runFrames(3);                       // 0.5 s of game time has passed
    EXPECT_EQ(marks, 1);
    EXPECT_GT(adSeconds, 1.0f);
}
