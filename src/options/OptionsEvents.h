#pragma once
// What the options component tells the parts of the play scene above it. The options sit below
// the play and the menus (every game folder reads them), so those two listen through these
// interfaces instead of being called by name.
#include "platform/Sequence.h"

#include <string>

// The play controller, on the options' own object ("GameManager").
class PlayOptionsListener {
public:
    // The options panel opened: play holds while it shows.
    virtual void optionsPanelOpened() = 0;
    // The touch-guide switch changed: the guides of a can on the counter follow at once.
    virtual void touchGuideSwitched() = 0;
    // The back key: closes the topmost thing that holds play; false when nothing did.
    virtual bool closeTopmostHold() = 0;

protected:
    ~PlayOptionsListener() = default;
};

// The menus: the coupon's answers to the player.
class CouponListener {
public:
    // The pop-up message telling that the coupon was already used.
    virtual plat::Sequence couponMessage(std::string text) = 0;
    // The coupon's treats arrived: the store's treat rows show the new counts.
    virtual void couponRedeemed() = 0;

protected:
    ~CouponListener() = default;
};
