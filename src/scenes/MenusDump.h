#pragma once
// The driver's "menus", "quests", "store", "enhancement" and "map" dump sections.
#include "platform/Component.h"

// Registers the sections when it wakes: after the stores, which register sections of their own,
// so that the "quests" section here (the rows and the records together) is the one that stays.
class MenusDumpSections : public plat::Component {
    PLAT_COMPONENT(MenusDumpSections)
public:
    void awake() override;
};
