#include "state/ItemData.h"

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/ItemTables.h"
#include "state/SaveCodec.h"
#include "state/StateDump.h"

void ItemData::awake() {
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        world().destroy(object().ref());
        return;
    }
    // The look for a file replaced behind the game's back runs on game time, at most once a
    // second of it per file.
    writer_ = state::SaveWriter([w = &world()] { return w->time().time(); });
    world().keepAcrossLoads(object().ref());
    state::registerItemDump();
}

void ItemData::start() {
    if (instance.get() != this) return;   // a duplicate waiting for its destruction
    canTypeData = state::buildCanTypeTable();
    canData.clear();
    for (size_t i = 0; i < canTypeData.size(); ++i) canData.emplace_back();
    canData[0].openFlag = true;
    invenItem = state::buildStartingInventory();
    Load();
    Save();
}

void ItemData::Load() {
    plat::App& app = world().app();
    for (const char* file : {state::kCanFile, state::kItemFile}) state::removeStaleTemporaries(app.dataPath(file));
    if (auto loaded = state::loadSaveFile(app.dataPath(state::kCanFile), state::decodeCans)) {
        // Entries beyond the table (a file from a build with more can types) are ignored.
        for (size_t i = 0; i < loaded->size() && i < canData.size(); ++i)
            canData[i].Load((*loaded)[i]);
        // At least one can type must always be dealt.
        if (!canData.empty()) canData[0].openFlag = true;
    }
    if (auto loaded = state::loadSaveFile(app.dataPath(state::kItemFile), state::decodeItems)) {
        for (const Items& entry : *loaded) {
            // Matched by name; a name that is no longer sold is ignored.
            for (Items& live : invenItem)
                if (live.name == entry.name) {
                    live.Load(entry);
                    break;
                }
        }
    }
}

void ItemData::Save() {
    plat::App& app = world().app();
    const state::SaveDirectory& dir = dir_.at(app.dataDir());
    const auto path = [&app](const char* file) { return app.dataPath(file); };
    canFile_.save(writer_, dir, path, canData);
    itemFile_.save(writer_, dir, path, invenItem);
}

void ItemData::resetStorage() {
    instance.reset();
    invenItem.clear();
    canTypeData.clear();
    canData.clear();
}

void ItemData::onApplicationQuit() {
    // Only the instance owns the files; a copy that is about to destroy itself writes nothing.
    if (instance.get() == this) Save();
}
