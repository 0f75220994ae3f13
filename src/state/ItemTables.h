#pragma once
// The item store's fixed tables: the five can types and the starting inventory.
#include <vector>

#include "state/CanTypeData.h"
#include "state/Items.h"

namespace state {

inline constexpr int kCanTypeCount = 5;
inline constexpr int kMaxCanLevel = 10;

std::vector<CanTypeData> buildCanTypeTable();
// The 13 entries in store order; "catToy" comes first because the toy is read by position.
std::vector<Items> buildStartingInventory();

}  // namespace state
