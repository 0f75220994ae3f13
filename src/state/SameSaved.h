#pragma once
// Whether two records (or lists of records) are saved as the same bytes. The comparison is
// driven by the member table the codec writes from (SaveRecords.h), so it looks at exactly what
// is saved: every member of the table, a volume by its bits as it is written (so 0.0 and -0.0
// differ, and a NaN is the same as itself), a flags list with its backing-store length and
// change counter, a list with its length. Two records are saved as the same bytes exactly when
// all of these are the same.
#include <vector>

#include "state/CanData.h"
#include "state/Cats.h"
#include "state/Items.h"
#include "state/Option.h"
#include "state/Player.h"
#include "state/Quest.h"

namespace state {

bool sameSaved(const Player& a, const Player& b);
bool sameSaved(const Option& a, const Option& b);
bool sameSaved(const std::vector<Cats>& a, const std::vector<Cats>& b);
bool sameSaved(const std::vector<CanData>& a, const std::vector<CanData>& b);
bool sameSaved(const std::vector<Items>& a, const std::vector<Items>& b);
bool sameSaved(const std::vector<Quest>& a, const std::vector<Quest>& b);

}  // namespace state
