/*
 * Checks that plat::Random repeats its draws for equal seeds and keeps them within the requested
 * bounds. Sampling uses fixed seeds, so a run gives the same result each time.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomTest, SameSeedGivesTheSameDraws) {
    plat::Random a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const int x = a.rangeExclusive(0, 1000);
        EXPECT_EQ(x, b.rangeExclusive(0, 1000));
        // One draw of two different seeds may agree by chance, so a difference anywhere in the 200
        // rounds is enough.
        differs |= x != c.rangeExclusive(0, 1000);
        EXPECT_EQ(a.rangeFloat(-1, 1), b.rangeFloat(-1, 1));
        EXPECT_EQ(a.insideUnitCircle(), b.insideUnitCircle());
    }
    EXPECT_TRUE(differs);
    // Reseeding must bring both generators to the same state, whatever they drew before.
    a.setSeed(99);
    b.setSeed(99);
    EXPECT_EQ(a.nextU64(), b.nextU64());
}

struct RangeCase {
    int min, max;
    bool inclusive;
    std::set<int> expected;
};
class Ranges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Ranges, EveryValueOfTheRangeAndNoOther) {
    const RangeCase c = GetParam();
    plat::Random r(7);
    std::set<int> seen;
    // With at most six possible values, 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i)
        seen.insert(c.inclusive ? r.rangeInclusive(c.min, c.max) : r.rangeExclusive(c.min, c.max));
    EXPECT_EQ(seen, c.expected);
}

// A reversed range, 5 to 2, also gives its first argument.
INSTANTIATE_TEST_SUITE_P(Cases, Ranges,
                         ::testing::Values(RangeCase{1, 6, false, {1, 2, 3, 4, 5}},
                                           RangeCase{1, 6, true, {1, 2, 3, 4, 5, 6}},
                                           RangeCase{-2, 1, false, {-2, -1, 0}},
                                           RangeCase{3, 3, false, {3}},        // empty range: the minimum
                                           RangeCase{5, 2, true, {5}},
                                           RangeCase{0, 1, false, {0}}));

TEST(RandomTest, FloatsAndCircleStayInBounds) {
    plat::Random r(3);
    // Started at the opposite ends, so the first draw replaces both; 5000 draws should then come
    // within 0.01 of 0 and of 1.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float f = r.rangeFloat(2.f, 3.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LE(f, 3.f);
        const float v = r.value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const plat::Vec2 p = r.insideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

}  // namespace
