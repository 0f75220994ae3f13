#pragma once
// A real "GameScene" on the headless backend for the menu scenarios: fresh records and data
// directory per test, a returning player unless changed before start(), and helpers that press
// the scene's buttons and drag its lists where a player's finger would.
#include "menus/MenuUi.h"
#include "menus/ScrollList.h"
#include "menus/SystemManager.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "play/MapManager.h"
#include "platform/Bar.h"
#include "platform/Button.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "quests/QuestManager.h"
#include "scenes/Scenes.h"
#include "shell/SoundManager.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace menustest {

class MenusScene {
public:
    plat::World world;
    plat::HeadlessBackend backend{world};

    explicit MenusScene(const std::string& name, uint64_t seed = 11) {
        dir_ = ::testing::TempDir() + "/menus_" + name;
        std::filesystem::remove_all(dir_);
        world.app().setDataDir(dir_);
        world.random().setSeed(seed);
        PlayerData::resetStorage();
        ItemData::resetStorage();
        player().newPlayer = false;
        player().tutorial = true;
    }

    // An application restart over the files a previous scene of the same name left behind.
    struct Restart {};
    MenusScene(const std::string& name, Restart, uint64_t seed = 11) {
        dir_ = ::testing::TempDir() + "/menus_" + name;
        world.app().setDataDir(dir_);
        world.random().setSeed(seed);
        PlayerData::resetStorage();
        ItemData::resetStorage();
    }

    static Player& player() { return PlayerData::getPlayer(); }
    static std::vector<CanData>& cans() { return ItemData::getCanData(); }
    static Items& item(const std::string& name) {
        for (Items& it : ItemData::getInventoryItem())
            if (it.name && *it.name == name) return it;
        ADD_FAILURE() << "no inventory entry " << name;
        static Items none;
        return none;
    }

    // Builds the scene and runs its first frame (the stores and the components start).
    void start() {
        registerScenes(world);
        ASSERT_TRUE(world.loadSceneNow("GameScene"));
        backend.runFrames(1);
        journal();
    }

    SystemManager& sm() const { return *world.find("SystemManager")->getComponent<SystemManager>(); }
    MainGameControl& control() const { return *world.find("GameManager")->getComponent<MainGameControl>(); }
    MainGameManager& manager() const { return *world.find("GameManager")->getComponent<MainGameManager>(); }
    MapManager& maps() const { return *world.find("GameManager")->getComponent<MapManager>(); }
    QuestManager& quests() const { return *QuestManager::instance.get(); }

    plat::SceneObject* find(const std::string& path) const { return world.find(path); }

    // Presses and releases on the object's centre, as a finger would, and lets the click land.
    void tap(plat::SceneObject* obj) {
        ASSERT_NE(obj, nullptr);
        ASSERT_TRUE(obj->activeInHierarchy()) << obj->name() << " is not showing";
        backend.tap(plat::World::canvasToScreen(obj->worldPosition()));
        backend.runFrames(3);
    }
    void tap(const std::string& path) { tap(find(path)); }

    // Drags the list so that `line` shows, a row's height per step.
    void scrollTo(ScrollList& list, int line) {
        for (int guard = 0; guard < 40; ++guard) {
            const int first = list.firstLine();
            const int shown = list.visibleLines();
            if (line >= first && line < first + shown) return;
            const float dir = line >= first + shown ? 1.f : -1.f;
            const plat::Vec2 centre = plat::World::canvasToScreen(list.object().worldPosition());
            backend.press(centre);
            backend.runFrames(1);
            backend.move({centre.x, centre.y - dir * list.spacing});
            backend.runFrames(1);
            backend.release();
            backend.runFrames(2);
        }
        ADD_FAILURE() << "could not scroll to line " << line;
    }

    // The interface sounds played since the last call.
    std::vector<std::string> journal() {
        SoundManager* s = SoundManager::soundManager.get();
        return s ? s->takeCallJournal() : std::vector<std::string>{};
    }
    static size_t count(const std::vector<std::string>& calls, const std::string& op) {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), op));
    }

    static std::string text(plat::SceneObject* obj) { return menus::labelText(obj); }
    static bool shown(plat::SceneObject* obj) { return obj && obj->activeSelf(); }

    const std::string& dataDir() const { return dir_; }

private:
    std::string dir_;
};

}  // namespace menustest
