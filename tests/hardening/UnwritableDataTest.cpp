// A data directory that cannot be written: mounted read-only, or on a file system with no byte
// left. The game loads what is there, keeps running through the title and into play, and says
// so once in the log, not once a frame; the files it could not replace are left as they were.
// (Mounts.h: real mounts in a mount namespace of the test's own, skipped where not allowed.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hardening/Mounts.h"
#include "hardening/SaveDir.h"
#include "hardening/SubjectScenes.h"
#include "platform/DumpRegistry.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"

namespace hardening {
namespace {
namespace fs = std::filesystem;

enum class Fault { ReadOnly, FullDisk };

struct Case {
    const char* name;
    Fault fault;
    bool livedIn;   // six files of a lived-in profile, else an empty directory (a first start)
};

const Case kCases[] = {
    {"ReadOnlyLivedIn", Fault::ReadOnly, true},
    {"ReadOnlyFirstStart", Fault::ReadOnly, false},
    {"FullDiskLivedIn", Fault::FullDisk, true},
    {"FullDiskFirstStart", Fault::FullDisk, false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UnwritableData : public ::testing::TestWithParam<Case> {};

size_t linesWith(const plat::HeadlessBackend& backend, const std::string& text) {
    size_t n = 0;
    for (const auto& l : backend.logs)
        if (l.message.find(text) != std::string::npos) ++n;
    return n;
}

TEST_P(UnwritableData, TheGameKeepsRunningAndSaysSoOnce) {
    const Case& c = GetParam();
    std::string why;
    if (!privateMounts(why)) GTEST_SKIP() << "no mount namespace for this test: " << why;
    const ScratchDir scratch(std::string("unwritable-") + c.name);
    const std::string dir = scratch.path() + "/data";
    fs::create_directories(dir);
    const auto lived = livedInFiles();

    if (c.fault == Fault::FullDisk) {
        ASSERT_TRUE(mountTmpfs(dir, 64 * 1024, why)) << why;
        if (c.livedIn) writeFiles(dir, lived);
        fillUp(dir);
    } else {
        if (c.livedIn) writeFiles(dir, lived);
        ASSERT_TRUE(mountReadOnly(dir, why)) << why;
    }
    const SaveSet before = readSaveSet(dir);

    resetClassStorage();
    {
        plat::World world;
        plat::HeadlessBackend backend(world);
        world.app().setDataDir(dir);
        world.random().setSeed(5);
        registerScenes(world);
        ASSERT_TRUE(world.loadSceneNow(world.firstScene()));
        backend.runFrames(1);
        if (c.livedIn) {
            const plat::Json live = plat::DumpRegistry::dump(world);
            for (const FileState& f : before) {
                const plat::Json* section = live.find(f.section);
                ASSERT_TRUE(section) << f.section;
                EXPECT_EQ(section->dump(), f.json.dump()) << f.file << " did not load";
            }
        }
        plat::Driver driver(world, backend);
        std::ostringstream out, err;
        // Into play (a lived-in profile) or the intro story (a first start), for a while.
        ASSERT_EQ(driver.runScriptText("click StartButton\nseconds 2\n", out, err), plat::Driver::kOk) << err.str();
        const size_t linesAfterTwoSeconds = backend.logs.size();
        ASSERT_EQ(driver.runScriptText("seconds 5\n", out, err), plat::Driver::kOk) << err.str();

        EXPECT_EQ(world.activeScene(), c.livedIn ? "GameScene" : "TinlarkNIntro");
        EXPECT_EQ(linesWith(backend, "saving failed"), 1u);
        EXPECT_EQ(backend.logs.size(), linesAfterTwoSeconds) << "the log grows while the game plays on: "
                                                             << backend.logs.back().message;
    }

    const SaveSet after = readSaveSet(dir);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].exists, before[i].exists) << after[i].file;
        EXPECT_EQ(after[i].bytes, before[i].bytes) << after[i].file << " changed";
    }
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n == "filler" || n.size() < 4 || n.compare(n.size() - 4, 4, ".dat") == 0)
            << "left behind: " << n;
    }
    unmount(dir);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableData, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace hardening
