#pragma once
// A headless world with the three store objects in a scene, over a fresh data directory.
// Class-level storage outlives worlds, so each fixture starts from what a new process has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "quests/QuestManager.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

namespace test {

namespace fs = std::filesystem;

inline state::Bytes readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return state::Bytes(std::istreambuf_iterator<char>(f), {});
}

inline void writeBytes(const std::string& path, const state::Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline state::Bytes golden(const std::string& name) {
    const fs::path here = fs::path(__FILE__).parent_path();
    return readBytes((here / "golden" / name).string());
}

// A new, empty directory under the test temporary directory.
inline std::string freshDir(const std::string& name) {
    const fs::path p = fs::path(::testing::TempDir()) / ("catcounter-state-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

class StoreWorld {
public:
    // `freshProcess`: forget the class-level records, as a restart of the game does.
    explicit StoreWorld(const std::string& dataDir, bool freshProcess = true) : backend(world) {
        if (freshProcess) {
            PlayerData::resetStorage();
            ItemData::resetStorage();
        }
        plat::Log::resetOnce();
        world.app().setDataDir(dataDir);
        world.registerScene("Stores", [](plat::World& w) {
            w.createObject("PlayerData").addComponent<PlayerData>();
            w.createObject("ItemData").addComponent<ItemData>();
            w.createObject("QuestManager").addComponent<QuestManager>();
        });
        world.registerScene("Later", [](plat::World& w) {
            w.createObject("PlayerData").addComponent<PlayerData>();
            w.createObject("ItemData").addComponent<ItemData>();
            w.createObject("QuestManager").addComponent<QuestManager>();
            w.createObject("Marker");
        });
    }

    // Builds the store scene and runs the frame in which the stores start.
    void start() {
        world.loadSceneNow("Stores");
        backend.runFrames(1);
    }

    std::string path(const char* file) { return world.app().dataPath(file); }

    size_t logCount(const std::string& substring) const {
        size_t n = 0;
        for (const auto& l : backend.logs)
            if (l.message.find(substring) != std::string::npos) ++n;
        return n;
    }

    plat::World world;
    plat::HeadlessBackend backend;
};

}  // namespace test
