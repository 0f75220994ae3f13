/*
 * Picks the next scene from the player's newPlayer flag and loads it.
 */
#include "shell/LoadScenes.h"

#include "platform/World.h"
#include "state/PlayerData.h"

void LoadScenes::LoadScene() {
    world().loadScene(PlayerData::getPlayer().newPlayer ? "TinlarkNIntro" : "GameScene");
}
