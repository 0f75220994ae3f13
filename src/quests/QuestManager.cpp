#include "quests/QuestManager.h"

#include "platform/DumpRegistry.h"
#include "platform/World.h"
#include "quests/QuestTable.h"
#include "state/SaveCodec.h"
#include "state/StateJson.h"

// ---- Table and progress store ---------------------------------------------------------------

void QuestManager::awake() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        world().destroy(object().ref());
    }
    // The look for a file replaced behind the game's back runs on game time, at most once a
    // second of it per file.
    writer_ = state::SaveWriter([w = &world()] { return w->time().time(); });
    world().keepAcrossLoads(object().ref());
    if (instance.get() == this)
        plat::DumpRegistry::add("quests", [](plat::World&) {
            return instance ? state::questsJson(instance->questList) : plat::Json();
        });
}

void QuestManager::start() {
    if (instance.get() != this) return;   // a duplicate waiting for its destruction
    questDataList = quests::buildQuestTable();
    questList.clear();
    for (size_t i = 0; i < questDataList.size(); ++i) questList.emplace_back();
    Load();
    Save();
}

void QuestManager::Load() {
    state::removeStaleTemporaries(world().app().dataPath(state::kQuestFile));
    auto loaded =
        state::loadSaveFile(world().app().dataPath(state::kQuestFile), state::decodeQuests);
    if (!loaded) return;
    for (size_t i = 0; i < questList.size() && i < loaded->size(); ++i)
        questList[i].Load((*loaded)[i]);
}

void QuestManager::Save() {
    plat::App& app = world().app();
    const auto path = [&app](const char* file) { return app.dataPath(file); };
    questFile_.save(writer_, dir_.at(app.dataDir()), path, questList);
}

// ---- Quest list and claims ------------------------------------------------------------------

void QuestManager::onApplicationQuit() {
    // Only the instance owns the files; a copy that is about to destroy itself writes nothing.
    if (instance.get() == this) Save();
}
