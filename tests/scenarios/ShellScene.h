#pragma once
// The real scenes on the headless backend for the shell scenarios: a fresh data directory and
// fresh store records per test, the permission, ads and game-services fakes installed, and
// presses on buttons as a player's finger would make them.
#include "scenarios/GameSceneFixture.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/fakes/FakeAdsSdk.h"
#include "platform/fakes/FakeGameServices.h"
#include "platform/fakes/FakePermissions.h"
#include "scenes/Scenes.h"
#include "services/GameSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace shelltest {

class ShellScene : public scenetest::GameSceneFixture {
public:
    std::shared_ptr<plat::FakePermissions> permissions = std::make_shared<plat::FakePermissions>(world.events());
    std::shared_ptr<plat::FakeAdsSdk> ads = std::make_shared<plat::FakeAdsSdk>(world.events());
    std::shared_ptr<plat::FakeGameServices> services = std::make_shared<plat::FakeGameServices>(world.events());

    // `name` picks the data directory; `keepData` keeps what an earlier run of the test saved
    // there (an application restart).
    explicit ShellScene(const std::string& name, bool keepData = false, uint64_t seed = 7)
        : GameSceneFixture("shell_" + name, seed, keepData) {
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

    // Presses the button at that path as the fixture does; here the button must be showing.
    void click(const std::string& path) {
        plat::SceneObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
        GameSceneFixture::click(path);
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
};

}  // namespace shelltest
