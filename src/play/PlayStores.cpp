#include "play/PlayStores.h"

#include "quests/QuestManager.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <algorithm>

namespace play {

Player& player() { return PlayerData::getPlayer(); }
Option& option() { return PlayerData::getOption(); }
std::vector<CanData>& canData() { return ItemData::getCanData(); }
const std::vector<CanTypeData>& canTypes() { return ItemData::getCanTypeData(); }

int payout(int gameNum) {
    const auto& types = canTypes();
    const auto& cans = canData();
    const auto type = std::find_if(types.begin(), types.end(), [&](const CanTypeData& t) { return t.type == gameNum; });
    if (type == types.end() || type->levelGold.empty() || gameNum < 1 || gameNum > static_cast<int>(cans.size()))
        return 0;
    // A level read from a damaged save could lie outside 1..10: pay the nearest level instead of
    // reading past the table.
    const int level = std::clamp(cans[gameNum - 1].curLevel, 1, static_cast<int>(type->levelGold.size()));
    return type->levelGold[level - 1];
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
