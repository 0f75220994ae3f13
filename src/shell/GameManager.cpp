/*
 * Holds the vibration and touch-guide switches in one instance that outlives scene loads, reading
 * them from the stored options at start and writing changes back.
 */
#include "shell/GameManager.h"

#include "platform/World.h"
#include "state/PlayerData.h"

plat::ComponentRef<GameManager> GameManager::gameManager;

Option& GameManager::options() { return PlayerData::getOption(); }

void GameManager::awake() {
    if (!gameManager) {
        world().keepAcrossLoads(object().ref());
        gameManager = plat::ComponentRef<GameManager>(this);
    } else if (gameManager.get() != this) {
        world().destroy(object().ref());
    }
}

void GameManager::start() {
    const Option& o = options();
    vibrate = o.vib;
    uiGuide = o.uiGuide;
}

void GameManager::update() {}

void GameManager::setOptionPanel() {}
void GameManager::ConfirmCoupon() {}
void GameManager::setCouponCloseButton() {}

// Field and record change together; with only the field set, a later instance's start() would
// bring the old value back.
void GameManager::vibOnOff(bool on) {
    vibrate = on;
    options().vib = on;
}

void GameManager::UIGOnOff(bool state) {
    uiGuide = state;
    options().uiGuide = state;
}

void GameManager::QuitButton() {}
