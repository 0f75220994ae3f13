#include "services/CloudProfile.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "quests/QuestManager.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

void CloudProfile::awake() {
    if (instance && instance.get() != this) return;   // the object of a later scene goes with it
    instance = plat::ComponentRef<CloudProfile>(this);
    plat::OnlineAccount* a = world().services().gameServices().online();
    if (!a) return;
    auto self = instance;
    a->setConflictHandler([self](plat::CloudConflict c) {
        CloudProfile* s = self.get();
        if (s && s->openChoice) s->openChoice(s->world(), c);
    });
    a->setProfileReplacedHandler([self] {
        if (CloudProfile* s = self.get()) s->reloadProfile();
    });
}

void CloudProfile::choose(bool keepDevice) {
    if (plat::OnlineAccount* a = world().services().gameServices().online()) a->resolveConflict(keepDevice);
}

void CloudProfile::reloadProfile() {
    // Before the next save of a frame writes the live records back over the files just written.
    if (PlayerData* p = PlayerData::instance.get()) p->Load();
    if (ItemData* i = ItemData::instance.get()) i->Load();
    if (QuestManager* q = QuestManager::instance.get()) q->Load();
    plat::logInfo("cloud save: the profile was replaced; the scene starts over on it");
    if (!world().activeScene().empty()) world().loadScene(world().activeScene());
}
