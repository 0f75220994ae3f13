#pragma once
// The real scenes on the headless backend for the shell scenarios: a fresh data directory and
// fresh store records per test, the permission, ads and game-services fakes installed, and
// presses on buttons as a player's finger would make them.
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/fakes/FakeAdsSdk.h"
#include "platform/fakes/FakeGameServices.h"
#include "platform/fakes/FakePermissions.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"
#include "services/GameSettings.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace shelltest {

class ShellScene {
public:
    plat::World world;
    plat::HeadlessBackend backend{world};
    std::shared_ptr<plat::FakePermissions> permissions = std::make_shared<plat::FakePermissions>(world.events());
    std::shared_ptr<plat::FakeAdsSdk> ads = std::make_shared<plat::FakeAdsSdk>(world.events());
    std::shared_ptr<plat::FakeGameServices> services = std::make_shared<plat::FakeGameServices>(world.events());

    // `name` picks the data directory; `keepData` keeps what an earlier run of the test saved
    // there (an application restart).
    explicit ShellScene(const std::string& name, bool keepData = false, uint64_t seed = 7) {
        dir_ = ::testing::TempDir() + "/shell_" + name;
        if (!keepData) std::filesystem::remove_all(dir_);
        world.app().setDataDir(dir_);
        world.random().setSeed(seed);
        PlayerData::resetStorage();
        ItemData::resetStorage();
        GameSettings::current() = GameSettings{};
        world.services().setPermissions(permissions);
        world.services().setAds(ads);
        world.services().setGameServices(services);
        registerScenes(world);
    }

    // Loads a scene (the first one when empty) and runs its first frame.
    void load(const std::string& scene = {}) {
        ASSERT_TRUE(world.loadSceneNow(scene.empty() ? world.firstScene() : scene));
        backend.runFrames(1);
    }

    static Player& player() { return PlayerData::getPlayer(); }
    // A player who has seen the intro and the tutorial: the play scene starts playing at once.
    static void returningPlayer() {
        player().newPlayer = false;
        player().tutorial = true;
    }
    static Option& option() { return PlayerData::getOption(); }

    plat::SceneObject* find(const std::string& path) const { return world.find(path); }
    bool shown(const std::string& path) const {
        plat::SceneObject* o = world.find(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) const {
        plat::SceneObject* o = world.find(path);
        if (!o) return "<no " + path + ">";
        if (auto* t = o->getComponent<plat::Text>()) return t->text;
        if (o->childCount() > 0)
            if (auto* t = o->child(0)->getComponent<plat::Text>()) return t->text;
        return "<no text>";
    }

    // Presses and releases over the button of the object at that path, then runs two frames.
    void click(const std::string& path) {
        plat::SceneObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->getComponent<plat::Button>(), nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
        const plat::Vec2 screen = plat::World::canvasToScreen(o->worldPosition());
        backend.press(screen);
        backend.release();
        backend.runFrames(2);
    }
    // Focuses the input field at that path with a press and types into it.
    void type(const std::string& path, const std::string& text) {
        plat::SceneObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        backend.press(plat::World::canvasToScreen(o->worldPosition()));
        backend.release();
        backend.runFrames(2);
        backend.typeText(text);
        backend.runFrames(1);
    }
    void clickTimes(const std::string& path, int n) {
        for (int i = 0; i < n; ++i) click(path);
    }

    bool runUntil(const std::function<bool()>& cond, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0) + 1;
        for (int i = 0; i < frames; ++i) {
            if (cond()) return true;
            backend.runFrames(1);
        }
        return cond();
    }

    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

}  // namespace shelltest
