#pragma once
// Marks the root of a user-interface tree. Objects under it are in reference pixels, origin
// at the screen centre, y up, drawn over the world (canvases with a higher sortingOrder on top).
#include "platform/Component.h"

namespace plat {

class Canvas : public Component {
    PLAT_COMPONENT(Canvas)
    PLAT_ENGINE_KIND(Canvas)
public:
    int sortingOrder = 0;
};

}  // namespace plat
