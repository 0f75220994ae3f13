// The one payout lookup: every type at its first and last level, and a damaged level paying as
// the nearest real one.
#include <gtest/gtest.h>

#include "state/CanPayout.h"
#include "state/ItemTables.h"

#include <optional>

// A level outside 1 to 10 is pulled to the nearer end, so type 1 at level -7 pays 9 and at level
// 11 pays 67. An unknown type is not pulled to a neighbour but pays 0.
TEST(CanPayout, LevelsAndDamagedLevelsAndUnknownTypes) {
    const auto table = state::buildCanTypeTable();
    struct Case {
        int type, level, gold;
    };
    const Case cases[] = {
        {1, 1, 9},   {1, 10, 67}, {2, 1, 11},  {2, 10, 69}, {3, 1, 14},    {3, 10, 80},
        {4, 1, 34},  {4, 10, 120}, {5, 1, 50}, {5, 10, 145}, {4, 3, 48},
        {1, 0, 9},   {1, -7, 9},  {1, 11, 67}, {5, 1000, 145},   // damaged: the nearest real level
        {0, 1, 0},   {6, 1, 0},   {-1, 5, 0},                      // no such type
    };
    for (const Case& c : cases) EXPECT_EQ(state::canPayout(table, c.type, c.level), c.gold) << c.type << "@" << c.level;
    EXPECT_EQ(state::canPayout({}, 1, 1), 0);
    // The type is found here, but its lists are empty, so there is no nearest level to fall back
    // on.
    const CanTypeData empty(1, "touch", 10, {}, {});
    EXPECT_EQ(state::canPayout({empty}, 1, 1), 0) << "a type without payouts pays nothing";
}

TEST(CanPayout, FindsTheTypeByItsNumberNotItsPosition) {
    std::vector<CanTypeData> table = state::buildCanTypeTable();
    // Type 5 now stands first and touch last, so a lookup by type - 1 would return the wrong
    // entry.
    std::swap(table[0], table[4]);
    ASSERT_NE(state::findCanType(table, 1), nullptr);
    EXPECT_EQ(state::findCanType(table, 1)->typeName, "touch");
    EXPECT_EQ(state::canPayout(table, 5, 10), 145);
    EXPECT_EQ(state::findCanType(table, 9), nullptr);
}

TEST(CanPayout, UpgradePriceFromEachLevelAndNoneAtTheTop) {
    const auto table = state::buildCanTypeTable();
    const CanTypeData& touch = table[0];
    struct Case {
        int level;
        std::optional<int> price;
    };
    // The current level is the index into the price list: level 9 reads the tenth and last price,
    // 7000, and level 10 has none left. Level 0 reads the first entry, which is the opening price.
    const Case cases[] = {{1, 40}, {2, 250}, {9, 7000}, {10, std::nullopt}, {11, std::nullopt},
                          {-1, std::nullopt}, {0, 10}};
    for (const Case& c : cases) EXPECT_EQ(state::upgradePrice(touch, c.level), c.price) << c.level;
}
