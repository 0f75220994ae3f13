#pragma once
// The profile store: the one owner of the player profile, the options, the cat roster and the
// per-cat progress. The records live in class-level storage, valid from the first use of the
// class, before any store object exists or has started; every other part of the game changes
// them in place through the getters. The store object loads the three profile files when it
// starts and writes them whenever asked (every frame during play).
#include <vector>

#include "platform/Component.h"
#include "state/CatData.h"
#include "state/Cats.h"
#include "state/Option.h"
#include "state/Player.h"
#include "state/SaveCodec.h"
#include "state/SaveFile.h"

class PlayerData : public plat::Component {
    PLAT_COMPONENT(PlayerData)

public:
    // The surviving store object; reads as empty before it wakes and after it is destroyed.
    static inline plat::ComponentRef<PlayerData> instance;

    // The live records: never replaced, only changed in place (loading copies into them).
    static Player& getPlayer() { return player; }
    static Option& getOption() { return option; }
    static std::vector<Cats>& getCats() { return cats; }
    static std::vector<CatData>& getCatData() { return catData; }

    // Reads the three profile files into the live records. A missing file keeps the current
    // values; an unusable one is set aside as NAME.corrupt and keeps them too.
    void Load();
    // Writes the three profile files from the live records.
    void Save();

    void awake() override;
    void start() override;
    void onApplicationQuit() override;

    // What a fresh process starts with: default records, empty lists and no instance. For
    // tests, which run many worlds in one process.
    static void resetStorage();

private:
    static inline Player player;
    static inline std::vector<CatData> catData;
    static inline std::vector<Cats> cats;
    static inline Option option;

    // Hand-kept copies of what each file was last encoded from, so that the save every frame
    // encodes only what changed.
    state::SaveDirectory dir_;
    state::SavedFile<Player> playerFile_{state::kPlayerFile, state::encodePlayer};
    state::SavedFile<Option> optionFile_{state::kOptionFile, state::encodeOption};
    state::SavedFile<std::vector<Cats>> catsFile_{state::kCatsFile, state::encodeCats};
    state::SaveWriter writer_;
};
