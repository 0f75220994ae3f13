/*
 * Adds the stores, the quest manager and the service components to a world, each on a named
 * object; GameServices and CloudProfile share one.
 */
#include "scenes/LongLived.h"

#include "platform/World.h"
#include "quests/QuestManager.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"
#include "scenes/OnlineScreens.h"
#include "services/CloudProfile.h"
#include "services/GameServices.h"

void addLongLivedObjects(plat::World& world) {
    // Filled in as the stores and single-instance components land.
    world.createObject("PlayerData").addComponent<PlayerData>();
    world.createObject("ItemData").addComponent<ItemData>();
    world.createObject("QuestManager").addComponent<QuestManager>();
    auto& services = world.createObject("GameServices");
    services.addComponent<GameServices>();
    // CloudProfile receives the choice screen as a function it can call.
    services.addComponent<CloudProfile>().openChoice = openCloudChoice;
}
