#pragma once
// Stands in for a busy game: every frame it changes a few of the live records of the three
// stores, as play does (gold, hearts, friendship, levels, inventory, quests, volumes), then asks
// every store to save, as the play controller does at the end of each frame. The crash-safety
// run kills a process running this at random moments, so a kill lands in the middle of writing
// a file as often as it can.
#include "platform/Component.h"

class SaveChurn : public plat::Component {
    PLAT_COMPONENT(SaveChurn)

public:
    void update() override;
};
