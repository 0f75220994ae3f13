#pragma once
// The store panel: four treat rows bought in a chosen quantity (three for gold, one for
// diamonds), three tablecloths bought once and applied to the play table, and six maps bought
// once. Keeps the play screen's treat buttons in step with the stock.
#include "platform/SceneObject.h"

#include <vector>

class StoreRowParts;
class SystemManager;

class StoreRows {
public:
    // The first call builds the store; later calls refresh the treat rows and their buttons.
    void setStoreItem(SystemManager& sm);
    // When the panel opens: owned counts, quantities back to 1, price labels.
    void openingRefresh(SystemManager& sm);
    void upDown(SystemManager& sm, bool up, int index);
    void buyTreat(SystemManager& sm, int num);
    void buyTablecloth(SystemManager& sm, int row);
    void applyTablecloth(SystemManager& sm, int row);
    void buyMap(SystemManager& sm, int row);
    // The quantities chosen on the three gold treat rows, all 0 until the panel first opens.
    void resetQuantities() { quantities_.assign(3, 0); }

    static constexpr int kTreatRows = 4;
    static constexpr int kTablecloths = 3;
    static constexpr int kMaps = 6;

    // One catalogue entry: inventory name, picture, name, description, price label, gold charged.
    struct CatalogueEntry {
        const char* item;
        const char* picture;
        const char* name;
        const char* info;
        const char* priceLabel;
        int price;
    };
    static const CatalogueEntry kTableclothTable[kTablecloths];
    static const CatalogueEntry kMapTable[kMaps];
    static const char* const kTreatItems[kTreatRows];

private:
    void refreshTreats(SystemManager& sm);
    StoreRowParts* makeCatalogueRow(SystemManager& sm, plat::SceneObject* parent, const CatalogueEntry& e);

    bool built_ = false;
    std::vector<int> quantities_;
    // The catalogue rows as they were made, in table order.
    std::vector<plat::ComponentRef<StoreRowParts>> cloths_;
    std::vector<plat::ComponentRef<StoreRowParts>> maps_;
};
