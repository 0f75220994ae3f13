#pragma once
// What every scenario on the real scenes sets up the same way: a world on the headless backend,
// a data directory of the test's own, fresh store records, a seeded random source, and the
// ways a test reaches the stores, waits on a condition and presses a button.
#include "platform/Button.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"
#include "sound/SoundManager.h"
#include "state/ItemData.h"
#include "state/Items.h"
#include "state/PlayerData.h"
#include "state/SaveDirReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace scenetest {

class GameSceneFixture {
public:
    plat::World world;
    plat::HeadlessBackend backend{world};

    // `dirName` is the data directory below the test's temporary folder; `keepData` keeps the
    // files an earlier scene of that name saved there (an application restart).
    GameSceneFixture(const std::string& dirName, uint64_t seed, bool keepData) {
        dir_ = ::testing::TempDir() + "/" + dirName;
        if (!keepData) std::filesystem::remove_all(dir_);
        world.app().setDataDir(dir_);
        world.random().setSeed(seed);
        PlayerData::resetStorage();
        ItemData::resetStorage();
    }

    static Player& player() { return PlayerData::getPlayer(); }
    static Option& option() { return PlayerData::getOption(); }
    static std::vector<CanData>& cans() { return ItemData::getCanData(); }
    static Items& item(const std::string& name) {
        for (Items& it : ItemData::getInventoryItem())
            if (it.name && *it.name == name) return it;
        ADD_FAILURE() << "no inventory entry " << name;
        static Items none;
        return none;
    }
    // A player who has seen the intro and the tutorial: the play scene starts playing at once.
    static void returningPlayer() {
        player().newPlayer = false;
        player().tutorial = true;
    }

    // Builds "GameScene" and runs its first frame (the stores and the components start), then
    // empties the sound journal so a test sees only what it caused.
    void start() {
        registerScenes(world);
        ASSERT_TRUE(world.loadSceneNow("GameScene"));
        backend.runFrames(1);
        journal();
    }

    plat::SceneObject* find(const std::string& path) const { return world.find(path); }

    // Frames until the condition holds; false if it did not within the seconds.
    bool runUntil(const std::function<bool()>& cond, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0) + 1;
        for (int i = 0; i < frames; ++i) {
            if (cond()) return true;
            backend.runFrames(1);
        }
        return cond();
    }

    // Presses and releases over the button of the object at that path, then runs two frames.
    void click(const std::string& path) {
        plat::SceneObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->getComponent<plat::Button>(), nullptr) << path;
        const plat::Vec2 screen = plat::World::canvasToScreen(o->worldPosition());
        backend.press(screen);
        backend.release();
        backend.runFrames(2);
    }

    // The sound manager operations called since the last look.
    std::vector<std::string> journal() {
        SoundManager* s = SoundManager::soundManager.get();
        return s ? s->takeCallJournal() : std::vector<std::string>{};
    }

    const std::string& dataDir() const { return dir_; }

    // What the save tool says to setting every saved number and flag to the value the game left
    // in the data directory: empty when it takes them all, so nothing the game wrote lies outside
    // the ranges the tool holds the game to.
    std::string savetoolRefusal() const {
        const state::DirectoryDump dump = state::dumpSaveDirectory(dir_);
        std::vector<std::string> sets;
        const auto setAll = [&](const std::string& prefix, const plat::Json& record) {
            for (const auto& [field, value] : record.asObject())
                if (value.isBool() || value.isNumber()) sets.push_back(prefix + field + "=" + value.dump());
        };
        for (const auto& [section, records] : dump.json.asObject()) {
            if (records.isObject()) setAll(section + ".", records);
            for (size_t i = 0; i < records.asArray().size(); ++i) {
                const plat::Json& record = records.at(i);
                const plat::Json* name = record.find("name");
                if (section != "items") setAll(section + "." + std::to_string(i) + ".", record);
                else if (name && name->isString()) setAll("items." + name->asString() + ".", record);
            }
        }
        if (!dump.problems.empty()) return dump.problems.front().file + ": " + dump.problems.front().reason;
        return state::setSaveFields(dir_, sets).error;
    }

private:
    std::string dir_;
};

}  // namespace scenetest
