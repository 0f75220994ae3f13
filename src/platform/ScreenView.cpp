/*
 * Fits the reference screen into a window in two passes. The first works in window pixels and
 * finds the scale and offsets from what the insets leave free; the second maps the window's
 * corners back through toReference, so it needs those three values already set.
 */
#include "platform/ScreenView.h"

#include <algorithm>

namespace plat {

ScreenView ScreenView::fit(float w, float h, SafeInsets in) {
    ScreenView v;
    // A minimised window may report 0 x 0; at least one pixel keeps the scale above zero, and
    // toReference divides by it.
    w = std::max(w, 1.f);
    h = std::max(h, 1.f);
    in.left = std::clamp(in.left, 0.f, w / 2);
    in.right = std::clamp(in.right, 0.f, w / 2);
    in.top = std::clamp(in.top, 0.f, h / 2);
    in.bottom = std::clamp(in.bottom, 0.f, h / 2);
    const float iw = std::max(w - in.left - in.right, 1.f);
    const float ih = std::max(h - in.top - in.bottom, 1.f);
    // The tighter side decides: 1080 x 2400 without insets gives min(1, 1.25) = 1, offsetY 240 and
    // a view from -240 to 2160.
    v.scale = std::min(iw / kReferenceWidth, ih / kReferenceHeight);
    v.offsetX = in.left + (iw - kReferenceWidth * v.scale) / 2;
    v.offsetY = in.top + (ih - kReferenceHeight * v.scale) / 2;

    const Vec2 topLeft = v.toReference({0.f, 0.f});
    const Vec2 bottomRight = v.toReference({w, h});
    v.view.left = std::max(topLeft.x, -kMaxExtendX);
    v.view.top = std::max(topLeft.y, -kMaxExtendY);
    v.view.right = std::min(bottomRight.x, kReferenceWidth + kMaxExtendX);
    v.view.bottom = std::min(bottomRight.y, kReferenceHeight + kMaxExtendY);

    // The safe area holds the reference screen whole (the fit above), so clamping it to the view
    // keeps the reference screen inside it too.
    const Vec2 safeTopLeft = v.toReference({in.left, in.top});
    const Vec2 safeBottomRight = v.toReference({w - in.right, h - in.bottom});
    v.safe.left = std::clamp(safeTopLeft.x, v.view.left, 0.f);
    v.safe.top = std::clamp(safeTopLeft.y, v.view.top, 0.f);
    v.safe.right = std::clamp(safeBottomRight.x, kReferenceWidth, v.view.right);
    v.safe.bottom = std::clamp(safeBottomRight.y, kReferenceHeight, v.view.bottom);
    return v;
}

bool ScreenView::extended() const { return !(view == ScreenEdges{}); }

}  // namespace plat
