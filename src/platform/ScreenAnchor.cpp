#include "platform/ScreenAnchor.h"

#include "platform/ScreenView.h"
#include "platform/World.h"

#include <algorithm>

namespace plat {

Vec2 ScreenAnchor::shiftFor(Edge edge, const ScreenView& view) {
    switch (edge) {
        case Edge::Top: return {0.f, view.topRise()};
        case Edge::Bottom: return {0.f, -view.bottomDrop()};
        case Edge::Fill:   // stays where it is; only its box grows
        case Edge::None: break;
    }
    return {};
}

void ScreenAnchor::apply() {
    const ScreenView& view = world().screenView();
    SceneObject& o = object();
    const Vec2 shift = shiftFor(edge, view);
    if (!(shift == applied_)) {
        o.setLocalPosition(o.localPosition() + (shift - applied_));
        applied_ = shift;
    }
    if (edge == Edge::Fill) {
        if (!sized_) {
            referenceSize_ = o.size();
            sized_ = true;
        }
        // Centred where the builder put it (the screen's centre), wide enough for the farther edge
        // of the view on each axis: what it holds (a tutorial's pages) keeps its place.
        const ScreenEdges& e = view.view;
        const Vec2 cover{2 * std::max(kReferenceWidth / 2 - e.left, e.right - kReferenceWidth / 2),
                         2 * std::max(kReferenceHeight / 2 - e.top, e.bottom - kReferenceHeight / 2)};
        const Vec2 size = view.extended() ? Vec2{std::max(cover.x, referenceSize_.x), std::max(cover.y, referenceSize_.y)}
                                          : referenceSize_;
        if (!(o.size() == size)) o.setSize(size.x, size.y);
    }
}

}  // namespace plat
