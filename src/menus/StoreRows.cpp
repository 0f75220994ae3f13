#include "StoreRows.h"

#include "menus/MenuSound.h"
#include "menus/MenuUi.h"
#include "menus/SystemManager.h"
#include "platform/World.h"
#include "state/Counter.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <string>

const char* const StoreRows::kTreatItems[kTreatRows] = {"catToy", "GoldChuhr", "GoldChuhr2", "GreatChuhr"};

const StoreRows::CatalogueEntry StoreRows::kTableclothTable[kTablecloths] = {
    {"Tablecloth0", "Images/Table/Tablecloth0", "기본 식탁보", "기본 식탁보", "500냥", 500},
    {"Tablecloth1", "Images/Table/Tablecloth1", "식탁보1", "식탁보", "500냥", 500},
    {"Tablecloth2", "Images/Table/Tablecloth2", "식탁보2", "식탁보", "500냥", 500},
};

const StoreRows::CatalogueEntry StoreRows::kMapTable[kMaps] = {
    {"map1", "Images/Map/Background00_00", "기본 맵", "기본 맵", "1000냥", 1000},
    {"map2", "Images/Map/Background01_00", "맵1", "맵1", "2000냥", 2000},
    {"map3", "Images/Map/Background02_00", "맵2", "맵2", "3000냥", 3000},
    {"map4", "Images/Map/Background03_00", "맵3", "맵3", "5000냥", 5000},
    {"map5", "Images/Map/Background04_00", "맵4", "맵4", "7000냥", 7000},
    {"map6", "Images/Map/Background05_00", "맵5", "맵5", "10000냥", 10000},
};

namespace {

constexpr const char* kTableclothPicture = "Images/Table/Tablecloth";

// Inventory entries are always found by name.
Items* findItem(const char* name) {
    for (Items& it : ItemData::getInventoryItem())
        if (it.name && *it.name == name) return &it;
    return nullptr;
}

int countOf(const char* name) {
    const Items* it = findItem(name);
    return it ? it->possession : 0;
}

plat::SceneObject* treatRow(SystemManager& sm, int row) {
    plat::SceneObject* content = sm.StoreContent.get();
    return content && row >= 0 ? content->child(static_cast<size_t>(row)) : nullptr;
}

plat::SceneObject* playButton(SystemManager& sm, int row) {
    switch (row) {
        case 0: return sm.itemButton.get();
        case 1: return sm.itemButton2.get();
        case 2: return sm.itemButton3.get();
        case 3: return sm.GreatChuhrButton.get();
        default: return nullptr;
    }
}

// The owned count on the row and on the play-screen button, which a count above 0 enables.
void showStock(SystemManager& sm, int row, int count, bool enableWhenOwned) {
    menus::setLabel(menus::part(treatRow(sm, row), "PosText"), menus::count(count));
    plat::SceneObject* button = playButton(sm, row);
    if (enableWhenOwned && count > 0) menus::setInteractable(button, true);
    menus::setLabel(menus::part(button, "Text"), std::to_string(count));
}

plat::SceneObject* rowUnder(const plat::ObjectRef& content, int row) {
    plat::SceneObject* c = content.get();
    return c && row >= 0 ? c->child(static_cast<size_t>(row)) : nullptr;
}

}  // namespace

void StoreRows::setStoreItem(SystemManager& sm) {
    if (built_) {
        refreshTreats(sm);
        return;
    }
    built_ = true;
    const plat::ComponentRef<SystemManager> self(&sm);

    for (int row = 0; row < kTreatRows; ++row) {
        plat::SceneObject* r = treatRow(sm, row);
        menus::bind(menus::part(r, "Button"), [self, row] {
            if (SystemManager* s = self.get()) s->storeItemClick(row);
        });
        if (row < 3) {
            menus::bind(menus::part(r, "UpButton"), [self, row] {
                if (SystemManager* s = self.get()) s->storeUpDownButton(true, row);
            });
            menus::bind(menus::part(r, "DownButton"), [self, row] {
                if (SystemManager* s = self.get()) s->storeUpDownButton(false, row);
            });
        }
    }
    refreshTreats(sm);

    for (int k = 0; k < kTablecloths; ++k) {
        const CatalogueEntry& e = kTableclothTable[k];
        plat::SceneObject* row = makeCatalogueRow(sm, sm.tableContent.get(), e);
        if (!row) continue;
        plat::SceneObject* button = menus::part(row, "Button");
        if (countOf(e.item) == 1) {
            menus::setLabel(button, "적용");
            menus::bind(button, [self, k] {
                if (SystemManager* s = self.get()) s->store().applyTablecloth(*s, k);
            });
        } else {
            menus::bind(button, [self, k] {
                if (SystemManager* s = self.get()) s->store().buyTablecloth(*s, k);
            });
        }
    }

    const int applied = PlayerData::getPlayer().tablecloth;
    menus::setPicture(sm.tablebo.get(), kTableclothPicture + std::to_string(applied));
    if (plat::SceneObject* content = sm.tableContent.get())
        for (size_t i = 0; i < content->childCount(); ++i)
            if (static_cast<int>(i) == applied) menus::setLabel(menus::part(content->child(i), "Button"), "적용중");

    for (int k = 0; k < kMaps; ++k) {
        const CatalogueEntry& e = kMapTable[k];
        plat::SceneObject* row = makeCatalogueRow(sm, sm.mapContent.get(), e);
        if (!row) continue;
        plat::SceneObject* button = menus::part(row, "Button");
        if (countOf(e.item) == 1) {
            menus::setLabel(button, "습득");
            menus::setInteractable(button, false);
        } else {
            menus::bind(button, [self, k] {
                if (SystemManager* s = self.get()) s->store().buyMap(*s, k);
            });
        }
    }
}

plat::SceneObject* StoreRows::makeCatalogueRow(SystemManager& sm, plat::SceneObject* parent, const CatalogueEntry& e) {
    if (!parent || !sm.StoreItemPref) return nullptr;
    plat::SceneObject* row = sm.world().instantiate(sm.StoreItemPref, parent->ref());
    if (!row) return nullptr;
    row->setActive(true);
    row->setLocalScale(1.f);
    for (const char* hidden : {"PosText", "numText", "DownButton", "UpButton"})
        menus::setShown(menus::part(row, hidden), false);
    plat::SceneObject* box = menus::part(row, "ItemBox");
    menus::setPicture(box ? box->child(size_t{0}) : nullptr, e.picture);
    menus::setLabel(menus::part(row, "ItemNameText"), e.name);
    plat::SceneObject* info = menus::part(row, "InfoImage");
    menus::setLabel(info ? info->child(size_t{0}) : nullptr, e.info);
    menus::setLabel(menus::part(row, "Button"), e.priceLabel);
    return row;
}

void StoreRows::refreshTreats(SystemManager& sm) {
    for (int row = 0; row < kTreatRows; ++row) {
        plat::SceneObject* r = treatRow(sm, row);
        const std::string price =
            row < 3 ? menus::gold(sm.unitPrice(row)) : std::to_string(sm.diamondPrice());
        menus::setLabel(menus::part(r, "Button"), price);
        showStock(sm, row, countOf(kTreatItems[row]), true);
    }
}

void StoreRows::openingRefresh(SystemManager& sm) {
    for (int row = 0; row < kTreatRows; ++row)
        menus::setLabel(menus::part(treatRow(sm, row), "PosText"), menus::count(countOf(kTreatItems[row])));
    for (size_t k = 0; k < sm.itemNum.size(); ++k) {
        sm.itemNum[k] = 1;
        plat::SceneObject* r = treatRow(sm, static_cast<int>(k));
        menus::setLabel(menus::part(r, "numText"), "1");
        menus::setLabel(menus::part(r, "Button"), menus::gold(sm.unitPrice(static_cast<int>(k))));
    }
}

void StoreRows::upDown(SystemManager& sm, bool up, int index) {
    if (index < 0 || static_cast<size_t>(index) >= sm.itemNum.size()) return;
    int& quantity = sm.itemNum[index];
    if (up) {
        quantity += 1;
    } else {
        quantity -= 1;
        if (quantity <= 0) quantity = 1;
    }
    plat::SceneObject* r = treatRow(sm, index);
    menus::setLabel(menus::part(r, "numText"), std::to_string(quantity));
    menus::setLabel(menus::part(r, "Button"), menus::gold(static_cast<long long>(sm.unitPrice(index)) * quantity));
}

void StoreRows::buyTreat(SystemManager& sm, int num) {
    Player& player = PlayerData::getPlayer();
    if (num >= 0 && num < 3 && static_cast<size_t>(num) < sm.itemNum.size()) {
        const long long cost = static_cast<long long>(sm.unitPrice(num)) * sm.itemNum[num];
        Items* item = findItem(kTreatItems[num]);
        if (item && player.Gold >= cost) {
            counter::addSaturated(item->possession, sm.itemNum[num]);
            showStock(sm, num, item->possession, true);
            player.Gold -= static_cast<int>(cost);
        }
    } else if (num == 3) {
        Items* item = findItem(kTreatItems[3]);
        if (item && player.Dia >= sm.diamondPrice()) {
            counter::addSaturated(item->possession, 1);
            showStock(sm, 3, item->possession, true);
            player.Dia -= sm.diamondPrice();
        }
    }
    if (PlayerData* profile = PlayerData::instance.get()) profile->Save();
    if (ItemData* items = ItemData::instance.get()) items->Save();
}

void StoreRows::buyTablecloth(SystemManager& sm, int row) {
    menus::sound(&SoundManager::UIbut_click);
    Player& player = PlayerData::getPlayer();
    if (row < 0 || row >= kTablecloths || player.Gold <= kTableclothTable[row].price) return;
    Items* item = findItem(kTableclothTable[row].item);
    if (!item) return;
    player.Gold -= kTableclothTable[row].price;
    counter::addSaturated(item->possession, 1);
    if (item->possession > 1) item->possession = 1;
    plat::SceneObject* button = menus::part(rowUnder(sm.tableContent, row), "Button");
    menus::setLabel(button, "적용");
    const plat::ComponentRef<SystemManager> self(&sm);
    menus::bind(button, [self, row] {
        if (SystemManager* s = self.get()) s->store().applyTablecloth(*s, row);
    });
}

void StoreRows::applyTablecloth(SystemManager& sm, int row) {
    if (row < 0 || row >= kTablecloths) return;
    menus::setLabel(menus::part(rowUnder(sm.tableContent, row), "Button"), "적용중");
    for (int k = 0; k < kTablecloths; ++k)
        if (k != row && countOf(kTableclothTable[k].item) > 0)
            menus::setLabel(menus::part(rowUnder(sm.tableContent, k), "Button"), "적용");
    PlayerData::getPlayer().tablecloth = row;
    menus::setPicture(sm.tablebo.get(), kTableclothPicture + std::to_string(row));
    menus::sound(&SoundManager::UIbut_click);
}

void StoreRows::buyMap(SystemManager& sm, int row) {
    menus::sound(&SoundManager::UIbut_click);
    Player& player = PlayerData::getPlayer();
    if (row < 0 || row >= kMaps || player.Gold <= kMapTable[row].price) return;
    Items* item = findItem(kMapTable[row].item);
    if (!item) return;
    player.Gold -= kMapTable[row].price;
    counter::addSaturated(item->possession, 1);
    if (item->possession > 1) item->possession = 1;
    plat::SceneObject* button = menus::part(rowUnder(sm.mapContent, row), "Button");
    menus::setLabel(button, "습득");
    menus::setInteractable(button, false);
}
