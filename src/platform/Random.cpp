/*
 * Derives integers, floats and points from one seeded 64-bit stream, so the same seed and the same
 * sequence of calls give the same results. Rejection loops may use several draws per call.
 */
#include "platform/Random.h"

#include <cmath>

namespace plat {

namespace {
// Advances x in place, so successive calls yield different state words from one seed.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must lie in 1..63; a shift by 64 would be undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : s_) s = splitmix(x);
}

// xoshiro256**
uint64_t Random::nextU64() {
    // Taken from the state before the steps below advance it; their order matters, as later ones
    // read words already changed.
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::rangeExclusive(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since INT_MIN to INT_MAX would overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For a span of 10, UINT64_MAX % 10 is 5, so limit is a multiple of 10 and the few draws from
    // there up are repeated.
    uint64_t r;
    do r = nextU64(); while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

int Random::rangeInclusive(int minInclusive, int maxInclusive) {
    if (maxInclusive < minInclusive) return minInclusive;
    // The + 1 is done in 64 bits so that INT_MAX works as the upper bound.
    return static_cast<int>(rangeExclusive64(minInclusive, static_cast<int64_t>(maxInclusive) + 1));
}

int64_t Random::rangeExclusive64(int64_t minInclusive, int64_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(maxExclusive - minInclusive);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = nextU64(); while (r >= limit);
    return minInclusive + static_cast<int64_t>(r % span);
}

float Random::value() {
    // 24 random bits over [0, 2^24]: both ends reachable.
    const uint64_t r = nextU64() >> 40;                       // 0 .. 2^24-1
    return static_cast<float>(static_cast<double>(r) / static_cast<double>((1u << 24) - 1));
}

float Random::rangeFloat(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const float x = rangeFloat(-1.f, 1.f), y = rangeFloat(-1.f, 1.f);
        // Redrawing points in the square's corners, about 21 %, keeps the disc evenly covered.
        if (x * x + y * y <= 1.f) return {x, y};
    }
}

}  // namespace plat
