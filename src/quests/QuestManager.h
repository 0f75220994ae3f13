#pragma once
// The quest store: the quest table and the player's progress records, one per table entry at
// the same position, kept in "/QuestInfo.dat". A single instance on a scene object that
// survives scene loads.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "quests/QuestData.h"
#include "state/Quest.h"
#include "state/SaveFile.h"

class QuestManager : public plat::Component {
    PLAT_COMPONENT(QuestManager)

public:
    // ---- Table and progress store -----------------------------------------------------------
    static inline plat::ComponentRef<QuestManager> instance;

    plat::ObjectRef questContent;          // scroll content of the quest panel (set by the scene)
    std::vector<QuestData> questDataList;  // the table, 31 entries
    std::vector<Quest> questList;          // progress, parallel to questDataList

    void awake() override;
    void start() override;
    void remapReferences(const plat::CloneMap& m) override { m.remap(questContent); }

    // Reads "/QuestInfo.dat" into the records by position. A missing file keeps the defaults; an
    // unusable one is set aside as NAME.corrupt and keeps them too; a shorter file keeps the
    // defaults of the records it lacks, and surplus records are ignored.
    void Load();
    // Writes all records to "/QuestInfo.dat".
    void Save();

    // ---- Quest list and claims --------------------------------------------------------------
    // (The quest panel's list building and claiming belong here, beside the store above.)

private:
    state::SaveWriter writer_;
};
