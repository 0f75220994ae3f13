#pragma once
// The 31 quests in list order, and where each group of the table begins. A chain's progress
// lives in the record of its first entry; its current quest is that index plus the record's step.
#include <vector>

#include "quests/QuestData.h"

namespace quests {

inline constexpr int kQuestCount = 31;
inline constexpr int kTutorialQuest = 0;
inline constexpr int kFirstPurchaseQuest = 1;    // 1-5: can types 1 to 5
inline constexpr int kFirstLevelQuest = 6;       // 6-9: can types 1 to 4
inline constexpr int kCansChain = 10;            // 10-17
inline constexpr int kMissesChain = 18;          // 18-23
inline constexpr int kGameOverChain = 24;        // 24-27
inline constexpr int kGoldChain = 28;            // 28-30

std::vector<QuestData> buildQuestTable();

}  // namespace quests
