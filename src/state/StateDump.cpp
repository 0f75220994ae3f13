/*
 * Hooks the live player and item records up to named dump sections. Each callback fetches its
 * record from the store when it is called, so a dump shows the state of that moment, not of
 * registration.
 */
#include "state/StateDump.h"

#include "platform/DumpRegistry.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"
#include "state/StateJson.h"

namespace state {

void registerProfileDump() {
    plat::DumpRegistry::add("player", [](plat::World&) { return playerJson(PlayerData::getPlayer()); });
    plat::DumpRegistry::add("option", [](plat::World&) { return optionJson(PlayerData::getOption()); });
    plat::DumpRegistry::add("cats", [](plat::World&) { return catsJson(PlayerData::getCats()); });
}

void registerItemDump() {
    plat::DumpRegistry::add("cans", [](plat::World&) { return cansJson(ItemData::getCanData()); });
    plat::DumpRegistry::add("items", [](plat::World&) { return itemsJson(ItemData::getInventoryItem()); });
}

}  // namespace state
