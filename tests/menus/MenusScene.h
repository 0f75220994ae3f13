#pragma once
// A real "GameScene" on the headless backend for the menu scenarios: fresh records and data
// directory per test, a returning player unless changed before start(), and helpers that press
// the scene's buttons and drag its lists where a player's finger would.
#include "scenarios/GameSceneFixture.h"
#include "menus/MenuUi.h"
#include "menus/ScrollList.h"
#include "menus/SystemManager.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "play/MapManager.h"
#include "platform/Bar.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "quests/QuestManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace menustest {

class MenusScene : public scenetest::GameSceneFixture {
public:
    explicit MenusScene(const std::string& name, uint64_t seed = 11) : GameSceneFixture("menus_" + name, seed, false) {
        returningPlayer();
    }

    // An application restart over the files a previous scene of the same name left behind.
    struct Restart {};
    MenusScene(const std::string& name, Restart, uint64_t seed = 11) : GameSceneFixture("menus_" + name, seed, true) {}

    SystemManager& sm() const { return *world.find("SystemManager")->getComponent<SystemManager>(); }
    MainGameControl& control() const { return *world.find("GameManager")->getComponent<MainGameControl>(); }
    MainGameManager& manager() const { return *world.find("GameManager")->getComponent<MainGameManager>(); }
    MapManager& maps() const { return *world.find("GameManager")->getComponent<MapManager>(); }
    QuestManager& quests() const { return *QuestManager::instance.get(); }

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

    static size_t count(const std::vector<std::string>& calls, const std::string& op) {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), op));
    }

    static std::string text(plat::SceneObject* obj) { return menus::labelText(obj); }
    static bool shown(plat::SceneObject* obj) { return obj && obj->activeSelf(); }
};

}  // namespace menustest
