// Every scene of the game; the title is registered first, so the game starts there.
#include "scenes/Scenes.h"

#include "scenes/GameSceneContext.h"
#include "scenes/TitleScene.h"

#include "platform/World.h"

void registerScenes(plat::World& world) {
    world.registerScene("Title", buildTitleScene);
    world.registerScene("TinlarkNIntro", buildIntroScene);
    world.registerScene("GameScene", buildGameScene);
}
