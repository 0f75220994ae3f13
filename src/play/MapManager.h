#pragma once
// The background behind the counter: five maps of four pictures (times of day). Shows the saved
// time of day when the play scene starts, steps to the next time with a cross-fade when the stage
// loop asks, and goes back to the first map's morning on a continue or a fresh start.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/Wiring.h"

#include <vector>

class MapManager : public plat::Component {
    PLAT_COMPONENT(MapManager)
public:
    // Container of the pictures: children 0-3 are map 1, 4-7 map 2, ... 16-19 map 5.
    plat::ObjectRef background;
    std::vector<plat::ObjectRef> bg1, bg2, bg3, bg4, bg5;

    void start() override;
    void listHandles(plat::Wiring& w) const override { w("background", background); }

    // Advances map `mapNum` (1 to 5) by one time of day with a cross-fade.
    void changeBg(int mapNum);
    // The cross-fade from `back` to `newBg`: newBg's alpha rises by 0.01 every 0.01 s.
    plat::Sequence changeBgAlpha(plat::ObjectRef back, plat::ObjectRef newBg);
    // Map 1, time 0.
    void resetDay();

    // The alpha of a picture's image (world sprite or canvas image); 0 when it has none.
    static float pictureAlpha(const plat::SceneObject& picture);

private:
    std::vector<plat::ObjectRef>* mapList(int mapNum);
    void hideAll();
    void fade(std::vector<plat::ObjectRef>& pics, size_t from, size_t to);
    static void setPictureAlpha(plat::SceneObject& picture, float alpha);
};
