#pragma once
// What holds play in the play scene: the menu panels, the options, the pause and quit pop-ups,
// the reward and achievement pop-ups, the tutorial and the game-over dialog. The scene registers
// each of them once, with the controls that close it. The play controller holds play on every
// frame one of them shows and resumes only once none does; the back key closes the topmost one
// the way its own close control would.
#include "platform/Button.h"
#include "platform/SceneObject.h"

#include <vector>


class PlayHolds {
public:
    struct Entry {
        plat::ObjectRef root;
        // Tried in order: the first one shown is the one the back key presses (an inner dialog,
        // such as the coupon box over the options, comes before the panel's own close button).
        std::vector<plat::ComponentRef<plat::Button>> closers;
    };

    void add(plat::ObjectRef root, std::vector<plat::ComponentRef<plat::Button>> closers = {});

    // Whether any registered object shows (is active in the hierarchy).
    bool anyShown() const;
    // Presses the first shown close control of the topmost shown entry. False when nothing
    // shows or the topmost entry has no close control showing (the game-over dialog).
    bool closeTopmost() const;


private:
    const Entry* topmostShown() const;
    std::vector<Entry> entries_;
};
