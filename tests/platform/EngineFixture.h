#pragma once
// A world on the headless backend, and a component whose hooks a test fills in.
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class EngineProbe : public plat::Component {
    PLAT_COMPONENT(EngineProbe)
public:
    std::function<void(EngineProbe&)> onAwake, onStart, onUpdate, onEnableFn, onDisableFn, onDestroyFn;
    std::vector<std::string>* journal = nullptr;   // "awake Name", "start Name", ...
    int value = 0;
    plat::ObjectRef target;

    void awake() override { note("awake"); if (onAwake) onAwake(*this); }
    void start() override { note("start"); if (onStart) onStart(*this); }
    void update() override { note("update"); if (onUpdate) onUpdate(*this); }
    void onEnable() override { note("enable"); if (onEnableFn) onEnableFn(*this); }
    void onDisable() override { note("disable"); if (onDisableFn) onDisableFn(*this); }
    void onDestroy() override { note("destroy"); if (onDestroyFn) onDestroyFn(*this); }
    void remapReferences(const plat::CloneMap& m) override { m.remap(target); }

private:
    void note(const char* what) {
        if (journal) journal->push_back(std::string(what) + " " + object().name());
    }
};

class EngineTest : public ::testing::Test {
protected:
    // logOnce remembers its keys for the whole process: each test starts with none seen, so a
    // test that expects a one-time line sees it whatever ran before it.
    EngineTest() { plat::Log::resetOnce(); }

    plat::World world;
    plat::HeadlessBackend backend{world};

    // Loads a one-off scene built by fn.
    void scene(const std::string& name, std::function<void(plat::World&)> fn) {
        world.registerScene(name, std::move(fn));
        ASSERT_TRUE(world.loadSceneNow(name));
    }
    plat::SceneObject& object(const std::string& name) {
        plat::SceneObject* o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};
