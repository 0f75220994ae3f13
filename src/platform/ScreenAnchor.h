#pragma once
// Keeps a user-interface object on an edge of what the window shows (World::screenView): the
// top bar on the safe area's top edge, the menu bar on its bottom one, a full-screen dim over
// the whole view. On the reference screen
// (the headless backend, a 9:16 window) it changes nothing, so the reference coordinates of
// every object stay what the scene builders wrote.
//
// It moves its object by the change of the edge since it last looked, so a builder's position
// stays the object's place on the reference screen. It looks when its object shows and on every
// frame while it shows (a window resized, a phone turned).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/ScreenView.h"

namespace plat {

class ScreenAnchor : public Component {
    PLAT_COMPONENT(ScreenAnchor)
public:
    enum class Edge {
        None,     // stays where it is
        Top,      // rises with the safe area's top edge
        Bottom,   // drops with the safe area's bottom edge
        Fill,     // its box, centred where it is, covers the whole view (a dim, a cover)
    };
    Edge edge = Edge::None;
    void onEnable() override { apply(); }
    void update() override { apply(); }

    // The shift (canvas units, y up) the edge gives its object in a view.
    static Vec2 shiftFor(Edge edge, const ScreenView& view);

private:
    void apply();
    Vec2 applied_{};          // the shift already added to the object's position
    Vec2 referenceSize_{};    // Fill: the box the builder gave, restored on the reference screen
    bool sized_ = false;
};

}  // namespace plat
