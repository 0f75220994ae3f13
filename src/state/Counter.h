#pragma once
// Adding to a saved counter (gold, diamonds, lifetime totals, treat counts, quest progress):
// a payout, an exchange or a reward near the limit stops at the largest int instead of wrapping
// to a negative number. Every addition to a stored counter goes through addSaturated.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace counter {

constexpr int saturatingSum(int value, int64_t amount) {
    const int64_t sum = static_cast<int64_t>(value) + std::clamp<int64_t>(amount, INT64_MIN / 2, INT64_MAX / 2);
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Adds amount to the counter in place and returns the new value.
constexpr int addSaturated(int& value, int64_t amount) { return value = saturatingSum(value, amount); }

}  // namespace counter
