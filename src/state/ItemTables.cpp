/*
 * Builds the can-type table and the starting inventory as new vectors on each call. The item store
 * takes both when it starts, sizes its per-type progress from the first and lays saved entries
 * over the second.
 */
#include "state/ItemTables.h"

namespace state {

std::vector<CanTypeData> buildCanTypeTable() {
    std::vector<CanTypeData> t;
    // Position is the key: number 1 sits at index 0, and saved progress is matched by index, so
    // reordered rows would swap progress between types. Each list holds ten values, as many as
    // kMaxCanLevel, and the first list opens with the row's third argument.
    t.emplace_back(1, "touch", 10, std::vector<int>{10, 40, 250, 450, 750, 1200, 2000, 3000, 5000, 7000},
                   std::vector<int>{9, 11, 15, 19, 26, 31, 38, 44, 57, 67});
    t.emplace_back(2, "slice", 50,
                   std::vector<int>{50, 80, 320, 540, 800, 1800, 2100, 3500, 5800, 8300},
                   std::vector<int>{11, 15, 19, 25, 30, 35, 46, 55, 59, 69});
    t.emplace_back(3, "drag", 150,
                   std::vector<int>{150, 300, 700, 1200, 1700, 2200, 3200, 4200, 6200, 9200},
                   std::vector<int>{14, 16, 20, 26, 35, 42, 52, 59, 65, 80});
    t.emplace_back(4, "gauge", 500,
                   std::vector<int>{500, 2500, 10000, 11250, 15500, 20300, 22600, 26300, 28500, 31500},
                   std::vector<int>{34, 40, 48, 55, 64, 75, 87, 99, 110, 120});
    t.emplace_back(5, "pinata", 1500,
                   std::vector<int>{1500, 4500, 27000, 29000, 33000, 37000, 39000, 47000, 54000, 64900},
                   std::vector<int>{50, 60, 65, 70, 80, 85, 95, 107, 125, 145});
    return t;
}

std::vector<Items> buildStartingInventory() {
    std::vector<Items> inv;
    // Saved entries find their item by name, so a renamed item keeps the number given here.
    inv.emplace_back("catToy", "item", 0);
    inv.emplace_back("GoldChuhr", "item", 0);
    inv.emplace_back("GoldChuhr2", "item", 0);
    inv.emplace_back("GreatChuhr", "item", 0);
    // This entry and map1 start as owned; the rest of their groups start at 0.
    inv.emplace_back("Tablecloth0", "tablecloth", 1);
    inv.emplace_back("Tablecloth1", "tablecloth", 0);
    inv.emplace_back("Tablecloth2", "tablecloth", 0);
    inv.emplace_back("map1", "map", 1);
    inv.emplace_back("map2", "map", 0);
    inv.emplace_back("map3", "map", 0);
    inv.emplace_back("map4", "map", 0);
    inv.emplace_back("map5", "map", 0);
    inv.emplace_back("map6", "map", 0);
    return inv;
}

}  // namespace state
