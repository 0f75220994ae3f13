#pragma once
// The item store: the one owner of the can-type table, the per-can-type progress and the
// inventory. Like the profile store, its lists live in class-level storage from the first use
// of the class on; the store object builds them when it starts, loads the two item files over
// them and writes the files whenever asked.
#include <vector>

#include "platform/Component.h"
#include "state/CanData.h"
#include "state/CanTypeData.h"
#include "state/Items.h"
#include "state/SaveCodec.h"
#include "state/SaveFile.h"

class ItemData : public plat::Component {
    PLAT_COMPONENT(ItemData)

public:
    // Can-type numbers; per-type lists are indexed by number - 1.
    enum GameNum { touch = 1, slice = 2, drag = 3, gauge = 4, pinata = 5 };

    static inline plat::ComponentRef<ItemData> instance;

    static std::vector<Items>& getInventoryItem() { return invenItem; }
    static std::vector<CanTypeData>& getCanTypeData() { return canTypeData; }
    static std::vector<CanData>& getCanData() { return canData; }

    // Reads "/CanInfo.dat" (by position) and "/ItemInfo.dat" (by name) into the live lists; the
    // touch type is unlocked afterwards whatever the file said.
    void Load();
    // Writes both item files from the live lists.
    void Save();

    void awake() override;
    void start() override;
    void onApplicationQuit() override;

    // What a fresh process starts with: empty lists and no instance. For tests, which run many
    // worlds in one process.
    static void resetStorage();

private:
    static inline std::vector<Items> invenItem;
    static inline std::vector<CanTypeData> canTypeData;
    static inline std::vector<CanData> canData;

    // What each file was last encoded from, so that the save every frame encodes only what
    // changed.
    state::SaveDirectory dir_;
    state::SavedFile<std::vector<CanData>> canFile_{state::kCanFile, state::encodeCans};
    state::SavedFile<std::vector<Items>> itemFile_{state::kItemFile, state::encodeItems};
    state::SaveWriter writer_;
};
