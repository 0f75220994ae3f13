#pragma once
// The driver's "menus", "questList", "store", "enhancement" and "map" dump sections.
#include "platform/Component.h"

// Registers the sections when it wakes. The quest records are the quest store's own "quests"
// section, one array in every scene; the list's rows are "questList" here.
class MenusDumpSections : public plat::Component {
    PLAT_COMPONENT(MenusDumpSections)
public:
    void awake() override;
};
