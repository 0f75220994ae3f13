// The item store: the can-type table, can progress and the inventory.
#include <gtest/gtest.h>

#include "state/ItemTables.h"
#include "state/SampleGraphs.h"
#include "state/StoreFixture.h"

using test::golden;
using test::readBytes;
using test::StoreWorld;
using test::writeBytes;

// An empty directory makes the store fall back on its defaults: only the first can type is open,
// and every type is at level 1.
TEST(ItemStore, FirstStartUnlocksTouchAndOwnsTheStartingCloths) {
    StoreWorld w(test::freshDir("items-first"));
    w.start();
    const auto& cans = ItemData::getCanData();
    ASSERT_EQ(cans.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(cans[i].openFlag, i == 0) << i;
        EXPECT_EQ(cans[i].curLevel, 1) << i;
    }
    const auto& inv = ItemData::getInventoryItem();
    ASSERT_EQ(inv.size(), 13u);
    EXPECT_EQ(inv[0].name, "catToy");
    for (const Items& it : inv)
        EXPECT_EQ(it.possession, (*it.name == "Tablecloth0" || *it.name == "map1") ? 1 : 0)
            << *it.name;
    // The start itself must have written both files, and byte for byte as the samples, so a change
    // to the defaults or to the encoding shows up here.
    EXPECT_EQ(readBytes(w.path(state::kCanFile)), golden("CanInfo.dat"));
    EXPECT_EQ(readBytes(w.path(state::kItemFile)), golden("ItemInfo.dat"));
}

TEST(ItemStore, CanTypeTablePricesAndPayouts) {
    const auto t = state::buildCanTypeTable();
    ASSERT_EQ(t.size(), 5u);
    const char* names[] = {"touch", "slice", "drag", "gauge", "pinata"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(t[k].type, k + 1);
        EXPECT_EQ(t[k].typeName, names[k]);
        ASSERT_EQ(t[k].level.size(), 10u);
        ASSERT_EQ(t[k].levelGold.size(), 10u);
        // The first price is the cost of opening the type, which shifts the upgrade prices by one
        // place against the payouts.
        EXPECT_EQ(t[k].openGold, t[k].level[0]);
    }
    struct Payout {
        // Payouts are indexed by level - 1: level 3 of type 4 is levelGold[2], 48.
        int type, level, gold;
    };
    for (Payout p : {Payout{1, 1, 9}, Payout{1, 10, 67}, Payout{5, 10, 145}, Payout{4, 3, 48},
                     Payout{3, 10, 80}})
        EXPECT_EQ(t[p.type - 1].levelGold[p.level - 1], p.gold) << p.type << "@" << p.level;
    struct Price {
        int type, from, cost;
    };
    // The upgrade from level n costs level[n], because level[0] is the opening price. From level 9
    // of type 1 that is level[9], 7000.
    for (Price p : {Price{1, 1, 40}, Price{1, 9, 7000}, Price{2, 9, 8300}, Price{5, 9, 64900},
                    Price{4, 2, 10000}})
        EXPECT_EQ(t[p.type - 1].level[p.from], p.cost) << p.type << " from " << p.from;
    // These constants must equal the type numbers in the table, which start at 1 and not at 0.
    EXPECT_EQ(ItemData::touch, 1);
    EXPECT_EQ(ItemData::pinata, 5);
}

// Cans carry no name in the file, so their place decides which type they belong to. Items are
// matched by name, so their order in the file is free and unknown names are dropped.
TEST(ItemStore, LoadsCansByPositionAndItemsByName) {
    const std::string dir = test::freshDir("items-load");
    std::vector<CanData> cans(7);   // two more than the table: ignored
    cans[0].openFlag = false;       // touch locked in the file: unlocked after start-up
    cans[2] = CanData{true, 6};
    cans[6] = CanData{true, 9};
    // The directory and file name are joined without a separator, so one of them has to bring it.
    writeBytes(dir + state::kCanFile, state::encodeCans(cans));
    // map3 comes first in the file but belongs at index 9 of the inventory, which a load by
    // position would get wrong.
    std::vector<Items> items = {Items("map3", "map", 1), Items("GreatChuhr", "item", 12),
                                Items("oldThing", "item", 99)};
    writeBytes(dir + state::kItemFile, state::encodeItems(items));
    StoreWorld w(dir);
    w.start();
    const auto& live = ItemData::getCanData();
    ASSERT_EQ(live.size(), 5u);
    EXPECT_TRUE(live[0].openFlag);
    EXPECT_EQ(live[2], (CanData{true, 6}));
    EXPECT_EQ(live[4], (CanData{false, 1}));
    const auto& inv = ItemData::getInventoryItem();
    // The inventory keeps its full 13 entries although the file holds three.
    ASSERT_EQ(inv.size(), 13u);
    EXPECT_EQ(inv[9].possession, 1);    // map3
    EXPECT_EQ(inv[3].possession, 12);   // GreatChuhr
    EXPECT_EQ(inv[4].possession, 1);    // Tablecloth0 not in the file: default kept
    for (const Items& it : inv) EXPECT_NE(it.name, "oldThing");

    // A shorter can file keeps the defaults of the rest.
    const std::string dir2 = test::freshDir("items-short");
    writeBytes(dir2 + state::kCanFile, state::encodeCans({CanData{true, 3}, CanData{true, 2}}));
    StoreWorld w2(dir2);
    w2.start();
    EXPECT_EQ(ItemData::getCanData()[1], (CanData{true, 2}));
    // The third type is past the end of the two-entry file, so it stays locked at level 1.
    EXPECT_EQ(ItemData::getCanData()[2], (CanData{false, 1}));
}
