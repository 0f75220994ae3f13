// Every scene of the game built as the player meets it, and every handle of every component in it
// alive: the builders hand each component what it needs, so a renamed or missing object shows up
// here instead of turning a feature off without a word.
#include "platform/Component.h"
#include "platform/World.h"
#include "platform/Wiring.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct SceneCase {
    const char* scene;
    bool newPlayer;
    // Components that must be found in the scene with handles listed (the check is not empty).
    std::vector<std::string> wired;
};

const SceneCase kScenes[] = {
    {"Title", true, {}},
    {"TinlarkNIntro", true, {"IntroScript"}},
    {"GameScene", true,
     {"MainGameControl", "MainGameManager", "GuestCatControl", "GuestCatParts", "SystemManager", "GameManager",
      "SoundManager", "MapManager", "CameraShake", "BannerAds", "RewardAds", "RewardCoolTime", "SwitchLook",
      "EnhancementRowParts", "StoreRowParts", "CatbookEntryParts", "QuestRowParts", "ScrollList"}},
    {"GameScene", false, {"MainGameControl", "MainGameManager", "GuestCatControl", "SystemManager"}},
};

std::string pathOf(const plat::SceneObject& o) {
    std::string p = o.name();
    for (const plat::SceneObject* up = o.parent(); up; up = up->parent()) p = up->name() + "/" + p;
    return p;
}

class SceneWiring : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneWiring, EveryHandleOfEveryComponentIsAlive) {
    const SceneCase& c = GetParam();
    const std::string dir = ::testing::TempDir() + "/wiring_" + c.scene + (c.newPlayer ? "_new" : "_back");
    std::filesystem::remove_all(dir);
    plat::Log::resetOnce();
    plat::World world;
    plat::HeadlessBackend backend(world);
    world.app().setDataDir(dir);
    world.random().setSeed(5);
    PlayerData::resetStorage();
    ItemData::resetStorage();
    PlayerData::getPlayer().newPlayer = c.newPlayer;
    PlayerData::getPlayer().tutorial = !c.newPlayer;
    registerScenes(world);
    ASSERT_TRUE(world.loadSceneNow(c.scene));
    backend.runFrames(3);

    std::vector<std::string> missing;
    std::map<std::string, size_t> listed;
    world.forEachObject(
        [&](plat::SceneObject& o) {
            for (const auto& comp : o.components()) {
                plat::Wiring w;
                comp->listHandles(w);
                listed[comp->typeName()] += w.listed();
                for (const std::string& h : w.missing())
                    missing.push_back(pathOf(o) + " " + comp->typeName() + ": " + h);
            }
        },
        /*includeInactive=*/true);

    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    for (const std::string& type : c.wired) EXPECT_GT(listed[type], 0u) << type << " lists no handles in " << c.scene;
    for (const plat::LogRecord& line : backend.logs)
        EXPECT_EQ(line.message.find("is missing"), std::string::npos) << line.message;
}

INSTANTIATE_TEST_SUITE_P(AllScenes, SceneWiring, ::testing::ValuesIn(kScenes), [](const auto& param) {
    return std::string(param.param.scene == std::string("TinlarkNIntro") ? "Intro" : param.param.scene) +
           (param.param.newPlayer ? "NewPlayer" : "ReturningPlayer");
});

}  // namespace
