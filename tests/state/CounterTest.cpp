// Additions to the saved counters stop at the ends of int instead of wrapping around.
#include "state/Counter.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct SumCase {
    int value;
    int64_t amount;
    int expected;
};

}  // namespace

TEST(Counter, AddSaturatedStopsAtTheEndsOfInt) {
    const SumCase cases[] = {
        {0, 9, 9},
        {2147483640, 9, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, INT64_MAX, INT_MAX},
        {1000, 2LL * INT_MAX, INT_MAX},
        {-5, 3, -2},
        {INT_MIN, -1, INT_MIN},
        {5, INT64_MIN, INT_MIN},
        {INT_MAX, -1, INT_MAX - 1},
    };
    for (const SumCase& c : cases) {
        int v = c.value;
        EXPECT_EQ(counter::addSaturated(v, c.amount), c.expected) << c.value << " + " << c.amount;
        EXPECT_EQ(v, c.expected);
    }
}
