#include "IAPManager.h"

#include "state/PlayerData.h"

void IAPManager::OnBtnDiaPurchaseClicked(int index) {
    Player& player = PlayerData::getPlayer();
    if (index != 0 || player.Dia < 1) return;
    player.Dia -= 1;
    player.Gold += kGoldPerDiamond;
}
