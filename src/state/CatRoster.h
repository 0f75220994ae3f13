#pragma once
// The twenty guest cats, index = cat number.
#include <vector>

#include "state/CatData.h"

namespace state {

inline constexpr int kCatCount = 20;

// A new roster, built entry by entry in cat-number order.
std::vector<CatData> buildCatRoster();

}  // namespace state
