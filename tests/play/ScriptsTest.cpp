// The headless scripts under tests/scripts/, played through the automation driver on the real
// "GameScene" with a prepared profile, and checked through their dumps.
//
// play_stages_1_and_2.txt serves every cat of stages 1 and 2 with the gesture of its can, into
// the start of stage 3 (eight servings: enough for every can type to come up).
// Which can comes up depends on the seed and on every random draw the game makes before it, so
// the script is written by playing: when a change to the game moves the deal, run
//   CATCOUNTER_WRITE_SCRIPTS=1 ./play_tests --gtest_filter='PlayScripts.*'
// which plays the stages adaptively, rewrites the script and checks it at once (if some can
// type no longer comes up in the eight deals, try another kSeed).
#include "play/CanGestureCommands.h"
#include "play/ReturningPlayer.h"
#include "guests/GuestCatControl.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "platform/Bar.h"
#include "platform/Json.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSeed = 14;

std::string scriptPath(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "scripts" / name).string();
}

std::string dataDir(const std::string& name) { return ::testing::TempDir() + "/script_" + name; }

// A returning player's save files: `life` hearts and, when asked, every can type unlocked.
void prepareProfile(const std::string& name, int life, bool allCans) {
    std::filesystem::remove_all(dataDir(name));
    plat::World world;
    plat::HeadlessBackend backend(world);
    testplay::startAsReturningPlayer(world, backend, dataDir(name), life, allCans);
    backend.runFrames(1);   // the per-frame save writes them
}

struct Session {
    plat::World world;
    plat::HeadlessBackend backend{world};
    plat::Driver driver{world, backend};
    explicit Session(const std::string& name) {
        PlayerData::resetStorage();
        ItemData::resetStorage();
        world.app().setDataDir(dataDir(name));
        world.random().setSeed(kSeed);
        registerScenes(world);
        world.loadSceneNow("GameScene");
    }
};

std::vector<plat::Json> dumps(const std::string& out) {
    std::vector<plat::Json> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (auto j = plat::Json::parse(line)) v.push_back(*j);
    return v;
}

const plat::Json& at(const plat::Json& j, const std::string& section, const std::string& key) {
    static const plat::Json none;
    const plat::Json* s = j.find(section);
    const plat::Json* v = s ? s->find(key) : nullptr;
    return v ? *v : none;
}

const char* kTypeNames[] = {"", "touch", "slice", "drag", "gauge", "pinata"};

// Plays stages 1 and 2 adaptively and writes the commands it used as the script.
void writeStageScript(const std::string& path) {
    prepareProfile("write", 5, true);
    Session s("write");
    std::ostringstream script, sink;
    script << "# Stages 1 and 2 into stage 3, every cat served with the gesture of its can: touch (tap the\n"
              "# ring), slice (ring to end point), drag (ten points in order), gauge (ten taps on the\n"
              "# body), pinata (taps until the bar is full). A returning player with all five cans\n"
              "# unlocked, seed "
           << kSeed << "; written by tests/play/ScriptsTest.cpp (CATCOUNTER_WRITE_SCRIPTS=1).\n";
    std::string err;
    auto run = [&](const std::string& cmd) {
        ASSERT_TRUE(s.driver.runCommand(cmd, sink, err)) << cmd << ": " << err;
        script << cmd << '\n';
    };
    plat::SceneObject* gm = s.world.find("GameManager");
    auto& control = *gm->getComponent<MainGameControl>();
    auto& manager = *gm->getComponent<MainGameManager>();
    for (;;) {
        int frames = 0;
        while (!(control.servedCan() != 0 && control.treatWindowOpen()) && frames < 60 * 20) {
            s.backend.runFrames(1);
            ++frames;
                    }
        ASSERT_LT(frames, 60 * 20) << "no serving came";
        if (manager.curStage == 3) {
            script << "frames " << frames << "\ndump\n";
            break;
        }
        const int type = control.servedCan();
        script << "frames " << frames << "\n# " << kTypeNames[type] << "\ndump\n";
        if (type == MainGameControl::pinata) {
            run("seconds 0.6");
        }
        const int taps =
            type == MainGameControl::pinata ? static_cast<int>(control.progressBar->getComponent<plat::Bar>()->maxValue()) : 0;
        for (const std::string& cmd : testplay::canGestureCommands(type, taps)) run(cmd);
        script << "dump\n";
    }
    std::ofstream(path) << script.str();
}

}  // namespace

TEST(PlayScripts, StagesOneAndTwoWithEveryGesture) {
    const std::string path = scriptPath("play_stages_1_and_2.txt");
    if (std::getenv("CATCOUNTER_WRITE_SCRIPTS")) writeStageScript(path);

    prepareProfile("stage", 5, true);
    Session s("stage");
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::ostringstream out, err;
    ASSERT_EQ(s.driver.runScript(in, out, err), plat::Driver::kOk) << err.str();

    const auto d = dumps(out.str());
    ASSERT_GE(d.size(), 17u) << "eight servings, a dump before and after each, and the last";
    // Pairs of dumps around each gesture: a serving in progress, then the can opened and paid.
    std::vector<bool> seen(6, false);
    int64_t gold = 0;
    for (size_t i = 0; i + 1 < d.size(); i += 2) {
        const int64_t type = at(d[i], "play", "curGame").asInt();
        ASSERT_GE(type, 1);
        ASSERT_LE(type, 5);
        seen[static_cast<size_t>(type)] = true;
        EXPECT_TRUE(at(d[i + 1], "play", "successFlag").asBool()) << "serving " << i / 2 << " (" << kTypeNames[type] << ")";
        EXPECT_EQ(at(d[i + 1], "play", "curGame").asInt(), 0);
        const int64_t before = at(d[i], "player", "Gold").asInt();
        const int64_t after = at(d[i + 1], "player", "Gold").asInt();
        static const int kPay[] = {0, 9, 11, 14, 34, 50};   // level 1 of each type
        EXPECT_EQ(after - before, kPay[type]) << kTypeNames[type];
        gold += after - before;
        EXPECT_EQ(at(d[i + 1], "hud", "LifeText").asString(), "♥ 5 / 5");
    }
    for (int t = 1; t <= 5; ++t) EXPECT_TRUE(seen[static_cast<size_t>(t)]) << "no " << kTypeNames[t] << " can was dealt";

    const plat::Json& last = d.back();
    EXPECT_EQ(d.size(), 17u);
    EXPECT_EQ(at(last, "play", "curStage").asInt(), 3);
    EXPECT_EQ(at(last, "play", "totalCatNum").asInt(), 7);
    EXPECT_EQ(at(last, "hud", "stageText").asString(), "STAGE 3");
    EXPECT_EQ(at(last, "hud", "catNumText").asString(), "0/7");
    EXPECT_EQ(at(last, "player", "Gold").asInt(), gold);
    EXPECT_EQ(at(last, "player", "curCan").asInt(), 8);
    EXPECT_EQ(at(last, "player", "totalCan").asInt(), 8);
    EXPECT_EQ(at(last, "play", "catNumber").size(), 5u);
}

TEST(PlayScripts, LeavingThePawAloneWithOneHeartEndsInTheGameOverDialog) {
    prepareProfile("paw", 1, false);
    Session s("paw");
    std::ifstream in(scriptPath("play_paw_game_over.txt"));
    ASSERT_TRUE(in);
    std::ostringstream out, err;
    ASSERT_EQ(s.driver.runScript(in, out, err), plat::Driver::kOk) << err.str();
    const auto d = dumps(out.str());
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FALSE(at(d[0], "play", "gameOverVisible").asBool());
    EXPECT_EQ(at(d[0], "hud", "LifeText").asString(), "♥ 1 / 5");
    const plat::Json& end = d[1];
    EXPECT_TRUE(at(end, "play", "gameOverVisible").asBool());
    EXPECT_TRUE(at(end, "play", "stealCanFlag").asBool());
    EXPECT_EQ(at(end, "hud", "LifeText").asString(), "♥ 0 / 5");
    EXPECT_EQ(at(end, "hud", "continueLabel").asString(), "이어서하기\n500냥");
    EXPECT_EQ(at(end, "player", "failCan").asInt(), 1);
    EXPECT_EQ(at(end, "player", "brokenheart").asInt(), 0);
}
