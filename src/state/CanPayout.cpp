/*
 * Finds a can type's entry by number and reads its payout or upgrade price, giving nullptr, 0 or
 * no value when there is none.
 */
#include "state/CanPayout.h"

#include <algorithm>

namespace state {

const CanTypeData* findCanType(const std::vector<CanTypeData>& table, int type) {
    const auto it = std::find_if(table.begin(), table.end(), [type](const CanTypeData& t) { return t.type == type; });
    // Points into the caller's table, so it is valid only while that vector is unchanged.
    return it == table.end() ? nullptr : &*it;
}

int canPayout(const std::vector<CanTypeData>& table, int type, int level) {
    const CanTypeData* entry = findCanType(table, type);
    if (!entry || entry->levelGold.empty()) return 0;
    const int top = static_cast<int>(entry->levelGold.size());
    // With ten payouts, level 12 reads index 9 and level 0 reads index 0.
    return entry->levelGold[static_cast<size_t>(std::clamp(level, 1, top) - 1)];
}

std::optional<int> upgradePrice(const CanTypeData& type, int level) {
    // With ten prices, level 9 is the last one accepted and level 10 gives none.
    if (level < 0 || static_cast<size_t>(level) >= type.level.size()) return std::nullopt;
    return type.level[static_cast<size_t>(level)];
}

}  // namespace state
