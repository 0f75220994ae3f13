#pragma once
// The part of the world a window shows. The 1080 x 1920 reference screen always fits whole
// inside the window's safe area (clear of notches and system bars), scaled uniformly and
// centred; the world is drawn on past its edges into the rest of the window, as far as the art
// reaches (kMaxExtendX, kMaxExtendY), and only beyond that are there bands. Every coordinate
// here is in reference pixels (origin at the reference screen's top-left, y down), so a play
// object keeps its place whatever the window's shape; only the top and bottom bars follow the
// safe area's edges (ScreenAnchor). Backends fit the view when the window changes and hand it
// to the world; the headless backend keeps the reference screen itself.
#include "platform/Math.h"

namespace plat {

// How far the world reaches past the reference screen: left and right up to a 16:9 landscape
// window (3413 px wide at 1920 high), above and below up to a 9:22 portrait one (2640 px high at
// 1080 wide). The continuation art is drawn to these extents.
inline constexpr float kMaxExtendX = 1200.f;
inline constexpr float kMaxExtendY = 360.f;

struct ScreenEdges {
    float left = 0.f, top = 0.f, right = kReferenceWidth, bottom = kReferenceHeight;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    constexpr bool operator==(const ScreenEdges&) const = default;
};

// Window pixels the system keeps for itself on each side (notches, status and navigation bars).
struct SafeInsets {
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
};

struct ScreenView {
    ScreenEdges view;           // what the window shows of the world (never past the art)
    ScreenEdges safe;           // the part of the view clear of the insets (holds the reference screen)
    float scale = 1.f;          // window pixels per reference pixel
    float offsetX = 0.f;        // window pixels from the window's left edge to the reference screen's
    float offsetY = 0.f;

    // The view of a window of w x h pixels with the given insets.
    static ScreenView fit(float windowWidth, float windowHeight, SafeInsets insets = {});

    // True when the view reaches past the reference screen on some side.
    bool extended() const;
    // Reference pixels the top bar moves up (the bottom bar down) to sit on the safe area's
    // edge: 0 on the reference screen.
    float topRise() const { return -safe.top; }
    float bottomDrop() const { return safe.bottom - kReferenceHeight; }

    Vec2 toWindow(Vec2 reference) const { return {offsetX + reference.x * scale, offsetY + reference.y * scale}; }
    Vec2 toReference(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }

    constexpr bool operator==(const ScreenView&) const = default;
};

}  // namespace plat
