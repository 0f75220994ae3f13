#pragma once
// The game's one seedable random source. The same seed gives the same draws on every
// machine (our own distributions, not the standard library's).
#include "platform/Math.h"

#include <cstdint>

namespace plat {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eedcafeULL) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int rangeExclusive(int minInclusive, int maxExclusive);
    // Integer in [minInclusive, maxInclusive]; returns minInclusive when max < min.
    int rangeInclusive(int minInclusive, int maxInclusive);
    // Float in [minInclusive, maxInclusive].
    float rangeFloat(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float value();
    // Uniform point inside the unit circle.
    Vec2 insideUnitCircle();
    uint64_t nextU64();
    int64_t rangeExclusive64(int64_t minInclusive, int64_t maxExclusive);

private:
    uint64_t seed_ = 0;
    uint64_t s_[4]{};
};

}  // namespace plat
