#pragma once
// The quest store: the quest table and the player's progress records, one per table entry at
// the same position, kept in "/QuestInfo.dat". A single instance on a scene object that
// survives scene loads.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "quests/QuestData.h"
#include "state/Quest.h"
#include "state/SaveCodec.h"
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
    void onApplicationQuit() override;

    // Reads "/QuestInfo.dat" into the records by position. A missing file keeps the defaults; an
    // unusable one is set aside as NAME.corrupt and keeps them too; a shorter file keeps the
    // defaults of the records it lacks, and surplus records are ignored.
    void Load();
    // Writes all records to "/QuestInfo.dat".
    void Save();

    // ---- Quest list and claims (QuestList.cpp) ---------------------------------------------
    // Builds the fourteen rows of the quest panel from the row template under the content object
    // and attaches the claim handlers. Quests are tested only when their button is pressed.
    void setQuestDataList(plat::ObjectRef questPref, plat::ObjectRef QuestContent);
    // Set up a chain's row (10 cans, 11 misses, 12 game overs, 13 gold) for its current quest.
    void canSuccess(int step, int index, plat::ObjectRef QuestContent);
    void canFailure(int step, int index, plat::ObjectRef QuestContent);
    void gameOverNum(int step, int index, plat::ObjectRef QuestContent);
    void totalGold(int step, int index, plat::ObjectRef QuestContent);

    // "보상\n" and each reward that is not 0: "인지도+3 다이아+1 ".
    static std::string rewardLabel(const QuestData& quest);
    // "보상\n" and the awareness part only.
    static std::string awarenessLabel(const QuestData& quest);

private:
    // What the file was last encoded from, so that the save every frame encodes only on a
    // change.
    state::SaveDirectory dir_;
    state::SavedFile<std::vector<Quest>> questFile_{state::kQuestFile, state::encodeQuests};
    state::SaveWriter writer_;

    // The quest list's own work (QuestList.cpp).
    // `chain`: 0 cans, 1 misses, 2 game overs, 3 gold.
    void setupChain(int chain, int step, int index, plat::ObjectRef content);
    void claimChain(int chain, int step, int index, int threshold, plat::ObjectRef content);
    void claimOnce(int row, plat::ObjectRef content);
    void claimLevelStep(int row, int stepNumber, plat::ObjectRef content);
    void attachLevelStep(int row, int stepNumber, plat::ObjectRef content);
};
