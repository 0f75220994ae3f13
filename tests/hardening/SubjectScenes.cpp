/*
 * Registers a "Stores" scene that puts each store component on an object of its own, adds
 * SaveChurn for the churn subject, and loads it at once. Since the records are class-level,
 * in-process runs call resetClassStorage before they build a world.
 */
#include "hardening/SubjectScenes.h"

#include "hardening/SaveChurn.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "quests/QuestManager.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

namespace hardening {

void loadSubject(plat::World& world, Subject subject) {
    const bool churn = subject == Subject::Churn;
    world.registerScene("Stores", [churn](plat::World& w) {
        w.createObject("PlayerData").addComponent<PlayerData>();
        w.createObject("ItemData").addComponent<ItemData>();
        w.createObject("QuestManager").addComponent<QuestManager>();
        if (churn) w.createObject("Churn").addComponent<SaveChurn>();
    });
    world.loadSceneNow("Stores");
}

void resetClassStorage() {
    PlayerData::resetStorage();
    ItemData::resetStorage();
    plat::Log::resetOnce();
}

}  // namespace hardening
