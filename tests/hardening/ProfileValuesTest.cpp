// A well-formed profile with values the game never writes itself: the stage position, hearts,
// map, time of day and tablecloth drawn at random, in range and out of it (an older build, a
// hand-edited file, a damaged byte that still decodes). The game starts on it and plays on into
// the play scene for 10 s without crashing, and the guest queue and catNumber stay in step after
// every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "hardening/Counts.h"
#include "hardening/Invariants.h"
#include "hardening/SaveDir.h"
#include "hardening/SubjectScenes.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"
#include "state/SampleGraphs.h"

namespace hardening {
namespace {

TEST(ProfileValues, TheGamePlaysOnWhateverTheProfileSays) {
    const long long cases = count(60, 600, /*divisible=*/true);
    const ScratchDir scratch("profile-values");
    std::mt19937_64 rng(0x9f11e);
    auto any = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo + 1)); };
    // Mostly plausible values, sometimes far outside.
    auto value = [&](int lo, int hi) { return rng() % 8 == 0 ? any(-3, hi * 4 + 3) : any(lo, hi); };

    for (long long c = 0; c < cases; ++c) {
        Player p = samples::variedPlayer();
        p.stage = value(0, 30);
        p.maxCatNum = value(0, 2 * 30 + 1);
        p.catNum = value(0, p.maxCatNum < 0 ? 0 : p.maxCatNum + 1);
        p.maxLife = value(1, 7);
        p.Life = value(0, p.maxLife < 1 ? 1 : p.maxLife);
        p.curMap = value(1, 2);
        p.curDay = value(0, 3);
        p.tablecloth = value(0, 2);
        auto files = livedInFiles();
        files[0] = state::encodePlayer(p);
        const std::string dir = scratch.path() + "/case" + std::to_string(c);
        std::filesystem::create_directories(dir);
        writeFiles(dir, files);
        std::ostringstream what;
        what << "case " << c << ": stage " << p.stage << ", catNum " << p.catNum << ", maxCatNum " << p.maxCatNum
             << ", Life " << p.Life << " of " << p.maxLife << ", curMap " << p.curMap << ", curDay " << p.curDay
             << ", tablecloth " << p.tablecloth;
        SCOPED_TRACE(what.str());

        resetClassStorage();
        plat::World world;
        plat::HeadlessBackend backend(world);
        world.app().setDataDir(dir);
        world.random().setSeed(static_cast<uint64_t>(c));
        registerScenes(world);
        ASSERT_TRUE(world.loadSceneNow(world.firstScene()));
        backend.runFrames(1);
        plat::Driver driver(world, backend);
        std::ostringstream out, err;
        ASSERT_EQ(driver.runScriptText("click StartButton\n", out, err), plat::Driver::kOk) << err.str();
        InvariantWatch watch;
        for (int f = 0; f < 600; ++f) {
            backend.runFrames(1);
            const std::string bad = watch.queueBreaks(world);
            ASSERT_TRUE(bad.empty()) << "frame " << f << " in " << world.activeScene() << ": " << bad;
        }
        EXPECT_EQ(world.activeScene(), "GameScene");
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace hardening
