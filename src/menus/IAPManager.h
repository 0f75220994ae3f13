#pragma once
// The diamond exchange offered in the store: one diamond for 2000 gold.
#include "platform/Component.h"

class IAPManager : public plat::Component {
    PLAT_COMPONENT(IAPManager)
public:
    static constexpr int kGoldPerDiamond = 2000;

    // Index 0 is the one exchange there is; any other index, or no diamond, does nothing.
    void OnBtnDiaPurchaseClicked(int index);
};
