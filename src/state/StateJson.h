#pragma once
// The saved records as JSON objects keyed by member name, in member order, from the record
// table (SaveRecords.h): one conversion for the save inspection tool and for the automation
// driver's dump of the live records. A null string is null; floats are written in their
// shortest round-trip form.
#include <vector>

#include "platform/Json.h"
#include "state/CanData.h"
#include "state/Cats.h"
#include "state/Items.h"
#include "state/Option.h"
#include "state/Player.h"
#include "state/Quest.h"
#include "state/SaveRecords.h"

namespace state {

plat::Json playerJson(const Player& player);
plat::Json optionJson(const Option& option);
plat::Json catsJson(const std::vector<Cats>& cats);
plat::Json cansJson(const std::vector<CanData>& cans);
plat::Json itemsJson(const std::vector<Items>& items);
plat::Json questsJson(const std::vector<Quest>& quests);

// A single-precision value as the shortest decimal that reads back as the same float.
// Not-a-number and the infinities, which JSON lacks, become the strings "NaN", "Infinity" and
// "-Infinity".
plat::Json floatJson(float f);

// One record of any saved class.
template <class T>
plat::Json recordJson(const T& record);

}  // namespace state
