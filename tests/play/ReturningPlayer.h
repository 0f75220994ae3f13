#pragma once
// "GameScene" started for a returning player (the intro and the tutorial done), as the play
// scripts and the play benchmarks want it: `life` hearts and, when asked, every can type unlocked
// so that every gesture comes up.
#include <string>

#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

namespace testplay {

inline void startAsReturningPlayer(plat::World& world, plat::HeadlessBackend& backend, const std::string& dataDir,
                                   int life, bool allCans) {
    PlayerData::resetStorage();
    ItemData::resetStorage();
    world.app().setDataDir(dataDir);
    Player& p = PlayerData::getPlayer();
    p.newPlayer = false;
    p.tutorial = true;
    p.Life = life;
    registerScenes(world);
    world.loadSceneNow("GameScene");
    backend.runFrames(1);
    if (allCans)
        for (CanData& c : ItemData::getCanData()) c.openFlag = true;
}

}  // namespace testplay
