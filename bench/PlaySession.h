#pragma once
// A real "GameScene" on the headless backend for the play benchmarks: a returning player with
// five hearts over a fresh data directory, and a player that serves every can with its gesture
// through the automation driver's commands, as a script would.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "guests/GuestCatControl.h"
#include "menus/SystemManager.h"
#include "play/CanGestureCommands.h"
#include "play/ReturningPlayer.h"
#include "play/MainGameControl.h"
#include "play/MainGameManager.h"
#include "platform/Bar.h"
#include "platform/Button.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

namespace bench {

// A fresh data directory of this process's own (two benchmark runs at once never share one),
// removed again when the benchmark is done with it. Under $TMPDIR, else /tmp: the figures in
// docs/performance.md put it on a tmpfs (TMPDIR=/dev/shm), so that a frame that saves changed
// records is timed without the disk's flush.
class BenchDir {
public:
    explicit BenchDir(const std::string& name) {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                ("catcounter-bench-" + name + "-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

class PlaySession {
public:
    BenchDir dir;
    plat::World world;
    plat::HeadlessBackend backend{world};
    plat::Driver driver{world, backend};

    // All five can types unlocked when `allCans`, so that every gesture comes up.
    PlaySession(const std::string& name, uint64_t seed, bool allCans) : dir(name) {
        world.random().setSeed(seed);
        testplay::startAsReturningPlayer(world, backend, dir.str(), /*life=*/5, allCans);
        plat::SceneObject* gm = world.find("GameManager");
        control_ = gm->getComponentRef<MainGameControl>();
        manager_ = gm->getComponentRef<MainGameManager>();
        menus_ = world.find("SystemManager")->getComponentRef<SystemManager>();
    }

    // Found once: the scripted player asks for them every frame, and a look-up of its own each
    // time would be timed as the game's.
    MainGameControl& control() const { return *control_; }
    MainGameManager& manager() const { return *manager_; }
    SystemManager& menus() const { return *menus_; }

    // A finger's press and release on a canvas object, and the frames for the click to land;
    // false when the object is missing or not showing.
    bool tap(const plat::SceneObject* obj, int frames = 2) {
        if (!obj || !obj->activeInHierarchy()) return false;
        backend.tap(plat::World::canvasToScreen(obj->worldPosition()));
        backend.runFrames(frames);
        return true;
    }
    bool tap(const plat::Button* b, int frames = 2) { return b && tap(&b->object(), frames); }
    bool tap(const std::string& path, int frames = 2) { return tap(world.find(path), frames); }

    // Frames until a serving takes taps (its lead-in over); false if none came in 20 s.
    bool waitForServing() {
        for (int i = 0; i < 60 * 20; ++i) {
            if (control().servedCan() != 0 && control().treatWindowOpen()) {
                backend.runSeconds(0.6);
                return true;
            }
            backend.runFrames(1);
        }
        return false;
    }

    // Opens the can of the serving under way with its gesture; false on a driver error.
    bool serve() {
        if (control().servedCan() == 0) return false;
        const plat::Bar* bar = control().bar();
        const int pinataTaps = bar ? static_cast<int>(bar->maxValue()) : 0;
        const std::vector<std::string> c = testplay::canGestureCommands(control().servedCan(), pinataTaps);
        if (c.empty()) return false;
        std::ostringstream sink;
        std::string error;
        for (const auto& cmd : c)
            if (!driver.runCommand(cmd, sink, error)) return false;
        return true;
    }

private:
    plat::ComponentRef<MainGameControl> control_;
    plat::ComponentRef<MainGameManager> manager_;
    plat::ComponentRef<SystemManager> menus_;
};

}  // namespace bench
