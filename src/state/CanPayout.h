#pragma once
// The one lookup of a can type's table entry by its number and of the gold a won can pays at a
// level: play, the enhancement rows and the rewarded video all ask here, so a damaged level is
// treated the same way everywhere.
#include <optional>
#include <vector>

#include "state/CanTypeData.h"

namespace state {

// The table entry of can type `type` (touch 1 .. pinata 5), or nullptr when the table has none.
const CanTypeData* findCanType(const std::vector<CanTypeData>& table, int type);

// Gold a won can of type `type` pays at `level`. A level read from a damaged save can lie outside
// 1..10: it pays as the nearest real level rather than reading past the table. 0 for a type the
// table does not know.
int canPayout(const std::vector<CanTypeData>& table, int type, int level);

// Gold that raises the type from `level` to the next; none at the top level or for a level the
// price list does not reach.
std::optional<int> upgradePrice(const CanTypeData& type, int level);

}  // namespace state
