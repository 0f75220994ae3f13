#pragma once
// What must hold after every frame of any run, whatever the player did or the files held:
// hearts within 0 and maxLife; gold, diamonds, every counter, friendship and every inventory
// count never negative; the guest queue and catNumber in step (same length, each queued cat the
// template its number names), at most five cats in the slots.
#include <string>

#include "platform/Component.h"

namespace plat { class World; }
class GuestCatControl;

namespace hardening {

// Checks one world frame after frame; it keeps hold of the guest component between frames.
class InvariantWatch {
public:
    // What is wrong after a frame; empty when all is well.
    std::string breaks(plat::World& world) { return recordBreaks() + queueBreaks(world); }
    // The records' part alone (a damaged file may hold any values, so only the game's own runs
    // check it) and the queue's part alone (which must hold whatever the files held).
    static std::string recordBreaks();
    std::string queueBreaks(plat::World& world);

private:
    plat::ComponentRef<GuestCatControl> guests_;
};

}  // namespace hardening
