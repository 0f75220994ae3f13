/*
 * Checks index and balance before touching either currency, so a refused click changes neither.
 */
#include "menus/IAPManager.h"

#include "state/Counter.h"
#include "state/PlayerData.h"

void IAPManager::OnBtnDiaPurchaseClicked(int index) {
    Player& player = PlayerData::getPlayer();
    if (index != 0 || player.Dia < 1) return;
    player.Dia -= 1;
    counter::addSaturated(player.Gold, kGoldPerDiamond);
}
