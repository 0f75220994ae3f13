/*
 * Shows one object of a switch pair by the shared options flags, changing nothing while no
 * instance lives.
 */
#include "options/SwitchLook.h"

#include "options/GameManager.h"

void SwitchLook::update() {
    const GameManager* g = GameManager::gameManager.get();
    if (!g) return;
    const bool on = setting == Setting::Vibration ? g->vibrate : g->uiGuide;
    if (auto* o = shownWhenOn.get()) o->setActive(on);
    if (auto* o = shownWhenOff.get()) o->setActive(!on);
}
