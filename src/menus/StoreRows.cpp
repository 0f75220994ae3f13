/*
 * Builds the store's rows, charges for purchases and keeps labels, stock counts and the play
 * screen's treat buttons in agreement. The first setStoreItem call binds the ready-made treat rows
 * and copies the row template for tablecloths and maps; from then on button presses come back
 * through SystemManager to the buying, applying and quantity methods. Stock lives in ItemData's
 * inventory, while gold, diamonds and the applied tablecloth live in PlayerData; the row texts
 * only mirror them. Rows are addressed by table index, so the tables and the row vectors must keep
 * the same order.
 */
#include "menus/StoreRows.h"

#include "guests/GuestCatControl.h"
#include "menus/MenuRows.h"
#include "menus/MenuCheer.h"
#include "sound/SoundManager.h"
#include "menus/MenuUi.h"
#include "menus/SystemManager.h"
#include "platform/World.h"
#include "state/Counter.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <string>

// The position is the treat row number, shared with SystemManager::unitPrice and the row and
// button arrays. Moving a name would sell one item at another's price.
const char* const StoreRows::kTreatItems[kTreatRows] = {"catToy", "GoldChuhr", "GoldChuhr2", "GreatChuhr"};

// Entry k must keep the picture that ends in k, because applying a cloth builds the path from its
// index and not from this table.
const StoreRows::CatalogueEntry StoreRows::kTableclothTable[kTablecloths] = {
    {"Tablecloth0", "Images/Table/Tablecloth0", "기본 식탁보", "기본 식탁보", "500냥", 500},
    {"Tablecloth1", "Images/Table/Tablecloth1", "식탁보1", "식탁보", "500냥", 500},
    {"Tablecloth2", "Images/Table/Tablecloth2", "식탁보2", "식탁보", "500냥", 500},
};

// The label and the gold charged are separate fields: map3 shows "3000냥" and takes 3000, so a
// price change has to touch both.
const StoreRows::CatalogueEntry StoreRows::kMapTable[kMaps] = {
    {"map1", "Images/Map/Background00_00", "기본 맵", "기본 맵", "1000냥", 1000},
    {"map2", "Images/Map/Background01_00", "맵1", "맵1", "2000냥", 2000},
    {"map3", "Images/Map/Background02_00", "맵2", "맵2", "3000냥", 3000},
    {"map4", "Images/Map/Background03_00", "맵3", "맵3", "5000냥", 5000},
    {"map5", "Images/Map/Background04_00", "맵4", "맵4", "7000냥", 7000},
    {"map6", "Images/Map/Background05_00", "맵5", "맵5", "10000냥", 10000},
};

namespace {

// The cloth's index is appended to this prefix: 2 gives "Images/Table/Tablecloth2".
constexpr const char* kTableclothPicture = "Images/Table/Tablecloth";

// Inventory entries are always found by name.
Items* findItem(const char* name) {
    // Hands out the address of the stored entry, so a caller that raises possession changes the
    // stock itself. Entries without a name are passed over.
    for (Items& it : ItemData::getInventoryItem())
        if (it.name && *it.name == name) return &it;
    return nullptr;
}

int countOf(const char* name) {
    // An item absent from the inventory counts as 0, the same as one not owned.
    const Items* it = findItem(name);
    return it ? it->possession : 0;
}

// A purchase that went through: the row answers over its buy button.
void cheerRow(StoreRowParts* row) {
    if (!row) return;
    const plat::Button* b = row->buy.get();
    menus::cheer(&row->object(), b ? &b->object() : nullptr);
}

StoreRowParts* treatRow(SystemManager& sm, int row) {
    // The sign is tested before the cast, since a negative row would turn into a huge index. An
    // unset reference also gives nullptr.
    return row >= 0 && static_cast<size_t>(row) < sm.storePanel.treatRows.size() ? sm.storePanel.treatRows[static_cast<size_t>(row)].get()
                                                                   : nullptr;
}

// The owned count on the row and on the play-screen button, which a count above 0 enables.
void showStock(SystemManager& sm, int row, int count, bool enableWhenOwned) {
    // The row label is written before the guest controller is looked up, so the store stays
    // current even without one.
    if (StoreRowParts* r = treatRow(sm, row)) plat::setText(r->owned, menus::count(count));
    GuestCatControl* guests = sm.guestCatControl();
    if (!guests || row < 0 || row >= GuestCatControl::kTreatButtons) return;
    // This only switches the button on; with a count of 0 its state is left as it was.
    if (plat::Button* button = guests->treatButtons[static_cast<size_t>(row)].get(); button && enableWhenOwned && count > 0)
        button->interactable = true;
    plat::setText(guests->treatCounts[static_cast<size_t>(row)], std::to_string(count));
}

StoreRowParts* rowOf(const std::vector<plat::ComponentRef<StoreRowParts>>& rows, int row) {
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)].get() : nullptr;
}

void setPrice(StoreRowParts* row, std::string text) {
    if (row) plat::setText(row->price, std::move(text));
}

plat::Button* buyButton(StoreRowParts* row) { return row ? row->buy.get() : nullptr; }

}  // namespace

void StoreRows::setStoreItem(SystemManager& sm) {
    // The build must run once only: a second pass would add another set of tablecloth and map
    // rows. Later calls, such as the one after a redeemed coupon, only refresh the treats.
    if (built_) {
        refreshTreats(sm);
        return;
    }
    built_ = true;
    // The handlers hold this reference and look the component up at each press, so a press after
    // it is gone does nothing.
    const plat::ComponentRef<SystemManager> self(&sm);

    for (int row = 0; row < kTreatRows; ++row) {
        StoreRowParts* r = treatRow(sm, row);
        if (!r) continue;
        menus::bind(r->buy.get(), [self, row] {
            if (SystemManager* s = self.get()) s->storeItemClick(row);
        });
        // Rows 0 to 2 have a quantity to step; row 3 is sold one at a time and gets no up and down
        // handlers.
        if (row < 3) {
            menus::bind(r->up.get(), [self, row] {
                if (SystemManager* s = self.get()) s->storeUpDownButton(true, row);
            });
            menus::bind(r->down.get(), [self, row] {
                if (SystemManager* s = self.get()) s->storeUpDownButton(false, row);
            });
        }
    }
    refreshTreats(sm);

    for (int k = 0; k < kTablecloths; ++k) {
        const CatalogueEntry& e = kTableclothTable[k];
        StoreRowParts* row = makeCatalogueRow(sm, sm.storePanel.tablecloths.get(), e);
        // A row that could not be made is stored as well, so that cloths_[k] still belongs to
        // table entry k.
        cloths_.emplace_back(row);
        if (!row) continue;
        plat::Button* button = row->buy.get();
        // Owned means exactly 1 here, which is why the buying methods cap possession at 1.
        if (countOf(e.item) == 1) {
            setPrice(row, "적용");
            menus::bind(button, [self, k] {
                if (SystemManager* s = self.get()) s->store().applyTablecloth(*s, k);
            });
        } else {
            menus::bind(button, [self, k] {
                if (SystemManager* s = self.get()) s->store().buyTablecloth(*s, k);
            });
        }
    }

    // Runs after the loop because the loop labels every owned cloth "적용"; the applied one is then
    // overwritten with "적용중".
    const int applied = PlayerData::getPlayer().tablecloth;
    menus::setPicture(sm.storePanel.tableclothPicture.get(), kTableclothPicture + std::to_string(applied));
    setPrice(rowOf(cloths_, applied), "적용중");

    for (int k = 0; k < kMaps; ++k) {
        const CatalogueEntry& e = kMapTable[k];
        StoreRowParts* row = makeCatalogueRow(sm, sm.storePanel.maps.get(), e);
        maps_.emplace_back(row);
        if (!row) continue;
        plat::Button* button = row->buy.get();
        // An owned map has nothing left to do, so its button is switched off instead of being
        // bound.
        if (countOf(e.item) == 1) {
            setPrice(row, "습득");
            if (button) button->interactable = false;
        } else {
            menus::bind(button, [self, k] {
                if (SystemManager* s = self.get()) s->store().buyMap(*s, k);
            });
        }
    }
}

// Copies the shared template under parent and fills it from the entry. Returns nullptr when the
// parent, the template, the copy or its StoreRowParts is missing, and callers must expect that.
StoreRowParts* StoreRows::makeCatalogueRow(SystemManager& sm, plat::SceneObject* parent, const CatalogueEntry& e) {
    if (!parent || !sm.storePanel.rowTemplate) return nullptr;
    plat::SceneObject* row = sm.world().instantiate(sm.storePanel.rowTemplate, parent->ref());
    if (!row) return nullptr;
    row->setActive(true);
    row->setLocalScale(1.f);
    auto* parts = row->getComponent<StoreRowParts>();   // the copy's own, made with the template
    if (!parts) return nullptr;
    // A catalogue item is bought once, so the parts for count and quantity are hidden on the copy.
    plat::setShown(parts->owned ? &parts->owned->object() : nullptr, false);
    plat::setShown(parts->quantity ? &parts->quantity->object() : nullptr, false);
    plat::setShown(parts->down ? &parts->down->object() : nullptr, false);
    plat::setShown(parts->up ? &parts->up->object() : nullptr, false);
    if (plat::Image* picture = parts->picture.get()) picture->setPicture(e.picture);
    plat::setText(parts->name, e.name);
    plat::setText(parts->info, e.info);
    plat::setText(parts->price, e.priceLabel);
    return parts;
}

void StoreRows::refreshTreats(SystemManager& sm) {
    for (int row = 0; row < kTreatRows; ++row) {
        // The first three prices are formatted as gold; the fourth is a plain number of diamonds.
        const std::string price =
            row < 3 ? menus::gold(sm.unitPrice(row)) : std::to_string(sm.diamondPrice());
        setPrice(treatRow(sm, row), price);
        showStock(sm, row, countOf(kTreatItems[row]), true);
    }
}

void StoreRows::openingRefresh(SystemManager& sm) {
    for (int row = 0; row < kTreatRows; ++row)
        if (StoreRowParts* r = treatRow(sm, row)) plat::setText(r->owned, menus::count(countOf(kTreatItems[row])));
    // The loop covers as many rows as resetQuantities made, so the diamond row keeps its price
    // label. With the quantity back at 1, the label is the price of a single unit.
    for (size_t k = 0; k < quantities_.size(); ++k) {
        quantities_[k] = 1;
        StoreRowParts* r = treatRow(sm, static_cast<int>(k));
        if (!r) continue;
        plat::setText(r->quantity, "1");
        plat::setText(r->price, menus::gold(sm.unitPrice(static_cast<int>(k))));
    }
}

void StoreRows::upDown(SystemManager& sm, bool up, int index) {
    // Also turns away every index while quantities_ is still empty.
    if (index < 0 || static_cast<size_t>(index) >= quantities_.size()) return;
    int& quantity = quantities_[index];
    if (up) {
        quantity += 1;
    } else {
        quantity -= 1;
        // One is the smallest amount on offer, so pressing down at 1 stays at 1.
        if (quantity <= 0) quantity = 1;
    }
    if (StoreRowParts* r = treatRow(sm, index)) {
        plat::setText(r->quantity, std::to_string(quantity));
        // The label follows the quantity: row 1 at 200 gold with quantity 3 shows 600. The price
        // is widened before multiplying so that a large quantity does not overflow int.
        plat::setText(r->price, menus::gold(static_cast<long long>(sm.unitPrice(index)) * quantity));
    }
}

void StoreRows::buyTreat(SystemManager& sm, int num) {
    Player& player = PlayerData::getPlayer();
    if (num >= 0 && num < 3 && static_cast<size_t>(num) < quantities_.size()) {
        // Worked out anew from the unit price and not read from the label: row 2 at 500 with
        // quantity 4 costs 2000.
        const long long cost = static_cast<long long>(sm.unitPrice(num)) * quantities_[num];
        Items* item = findItem(kTreatItems[num]);
        // The item is looked up before anything is charged, so a missing inventory entry costs the
        // player nothing.
        if (item && player.Gold >= cost) {
            counter::addSaturated(item->possession, quantities_[num]);
            showStock(sm, num, item->possession, true);
            // The cast loses nothing, because the check above limits cost to Gold, which is itself
            // an int.
            player.Gold -= static_cast<int>(cost);
            cheerRow(treatRow(sm, num));
        }
    } else if (num == 3) {
        Items* item = findItem(kTreatItems[3]);
        if (item && player.Dia >= sm.diamondPrice()) {
            counter::addSaturated(item->possession, 1);
            showStock(sm, 3, item->possession, true);
            player.Dia -= sm.diamondPrice();
            cheerRow(treatRow(sm, 3));
        }
    }
    // Both saves run on every call, including one where nothing was bought. Gold and stock are
    // kept in separate stores, so a purchase needs both.
    if (PlayerData* profile = PlayerData::instance.get()) profile->Save();
    if (ItemData* items = ItemData::instance.get()) items->Save();
}

void StoreRows::buyTablecloth(SystemManager& sm, int row) {
    playSound(SoundCue::ButtonClick);
    Player& player = PlayerData::getPlayer();
    if (row < 0 || row >= kTablecloths || player.Gold <= kTableclothTable[row].price) return;
    Items* item = findItem(kTableclothTable[row].item);
    if (!item) return;
    player.Gold -= kTableclothTable[row].price;
    counter::addSaturated(item->possession, 1);
    // Keeps ownership at 0 or 1, the form setStoreItem tests for when it next builds the rows.
    if (item->possession > 1) item->possession = 1;
    StoreRowParts* cloth = rowOf(cloths_, row);
    setPrice(cloth, "적용");
    cheerRow(cloth);
    const plat::ComponentRef<SystemManager> self(&sm);
    // From here on the row offers applying, just as setStoreItem binds a cloth that was owned from
    // the start.
    menus::bind(buyButton(cloth), [self, row] {
        if (SystemManager* s = self.get()) s->store().applyTablecloth(*s, row);
    });
}

// Ownership is settled by the binding: setStoreItem and buyTablecloth attach this only to rows
// whose item is held.
void StoreRows::applyTablecloth(SystemManager& sm, int row) {
    if (row < 0 || row >= kTablecloths) return;
    setPrice(rowOf(cloths_, row), "적용중");
    // Only owned cloths go back to "적용"; the others must keep showing their price. With 0 and 1
    // owned, applying 1 relabels 0 and leaves 2 at "500냥".
    for (int k = 0; k < kTablecloths; ++k)
        if (k != row && countOf(kTableclothTable[k].item) > 0) setPrice(rowOf(cloths_, k), "적용");
    PlayerData::getPlayer().tablecloth = row;
    menus::setPicture(sm.storePanel.tableclothPicture.get(), kTableclothPicture + std::to_string(row));
    playSound(SoundCue::ButtonClick);
}

void StoreRows::buyMap(SystemManager& /*sm*/, int row) {
    playSound(SoundCue::ButtonClick);
    Player& player = PlayerData::getPlayer();
    if (row < 0 || row >= kMaps || player.Gold <= kMapTable[row].price) return;
    Items* item = findItem(kMapTable[row].item);
    if (!item) return;
    player.Gold -= kMapTable[row].price;
    counter::addSaturated(item->possession, 1);
    if (item->possession > 1) item->possession = 1;
    StoreRowParts* map = rowOf(maps_, row);
    setPrice(map, "습득");
    cheerRow(map);
    // A map is bought once, so the button goes dead at once, matching what setStoreItem does for
    // owned maps.
    if (plat::Button* button = buyButton(map)) button->interactable = false;
}
