// Every scene of the game; the title is registered first, so the game starts there.
#include "scenes/Scenes.h"

#include "scenes/GameSceneContext.h"
#include "scenes/TitleScene.h"

#include "platform/World.h"

namespace {
struct SceneEntry {
    const char* name;
    void (*build)(plat::World&);
};

constexpr SceneEntry kScenes[] = {
    {"Title", buildTitleScene},
    {"TinlarkNIntro", buildIntroScene},
    {"GameScene", buildGameScene},
};
}  // namespace

void registerScenes(plat::World& world) {
    for (const SceneEntry& s : kScenes) world.registerScene(s.name, s.build);
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& s : kScenes) names.emplace_back(s.name);
    return names;
}
