/*
 * Gives the play components access to the stores through plain functions; a save does nothing
 * while its store has no live instance.
 */
#include "play/PlayStores.h"

#include "quests/QuestManager.h"
#include "state/CanPayout.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

namespace play {

Player& player() { return PlayerData::getPlayer(); }
Option& option() { return PlayerData::getOption(); }
std::vector<CanData>& canData() { return ItemData::getCanData(); }
const std::vector<CanTypeData>& canTypes() { return ItemData::getCanTypeData(); }

int payout(int gameNum) {
    const auto& cans = canData();
    // Types count from 1 and the list from 0: type 1 reads entry 0, and the range test keeps the
    // index inside the list.
    if (gameNum < 1 || gameNum > static_cast<int>(cans.size())) return 0;
    return state::canPayout(canTypes(), gameNum, cans[static_cast<size_t>(gameNum - 1)].curLevel);
}

void saveProfile() {
    if (PlayerData* p = PlayerData::instance.get()) p->Save();
}
void saveItems() {
    if (ItemData* i = ItemData::instance.get()) i->Save();
}
void saveQuests() {
    if (QuestManager* q = QuestManager::instance.get()) q->Save();
}

}  // namespace play
