// The view a window shows: the reference screen whole inside the safe area, the world past it
// to the window's edges as far as the art reaches, bands only beyond.
#include "platform/ScreenView.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

using plat::ScreenView;

TEST(ScreenView, FitsTheReferenceScreenAndFillsTheWindowWithinTheArt) {
    struct Case {
        float w, h;
        plat::SafeInsets insets;
        bool fillsWindow;   // the shape is one the art covers
    };
    const Case cases[] = {
        {540, 960, {}, true},                 // 9:16: the reference screen itself
        {412, 915, {}, true},                 // a 9:20 phone
        {1080, 2400, {0, 80, 0, 48}, true},   // a 9:20 phone with a status and a gesture bar
        {360, 640, {}, true},
        {1280, 800, {}, true},                // a tablet held sideways
        {1920, 1080, {}, true},               // 16:9 landscape, the widest the art reaches
        {1080, 2640, {}, true},               // 9:22, the tallest
        {2560, 1080, {}, false},              // 21:9: bands left and right
        {1080, 3000, {}, false},              // 9:25: bands above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        const ScreenView v = ScreenView::fit(c.w, c.h, c.insets);
        // The reference screen lies whole in the safe area, the safe area in the view, the view
        // within the art.
        EXPECT_LE(v.safe.left, 0.f);
        EXPECT_LE(v.safe.top, 0.f);
        EXPECT_GE(v.safe.right, plat::kReferenceWidth);
        EXPECT_GE(v.safe.bottom, plat::kReferenceHeight);
        EXPECT_LE(v.view.left, v.safe.left);
        EXPECT_LE(v.view.top, v.safe.top);
        EXPECT_GE(v.view.right, v.safe.right);
        EXPECT_GE(v.view.bottom, v.safe.bottom);
        EXPECT_GE(v.view.left, -plat::kMaxExtendX);
        EXPECT_GE(v.view.top, -plat::kMaxExtendY);
        EXPECT_LE(v.view.right, plat::kReferenceWidth + plat::kMaxExtendX);
        EXPECT_LE(v.view.bottom, plat::kReferenceHeight + plat::kMaxExtendY);
        // The reference screen touches the safe area on one axis (it is as large as it can be).
        const plat::Vec2 a = v.toWindow({0, 0}), b = v.toWindow({plat::kReferenceWidth, plat::kReferenceHeight});
        const bool fitsWidth = std::abs(a.x - c.insets.left) < 0.5f && std::abs(b.x - (c.w - c.insets.right)) < 0.5f;
        const bool fitsHeight = std::abs(a.y - c.insets.top) < 0.5f && std::abs(b.y - (c.h - c.insets.bottom)) < 0.5f;
        EXPECT_TRUE(fitsWidth || fitsHeight);
        // Within the art the world reaches every edge of the window; the safe area's edges are
        // the insets'.
        const plat::Vec2 tl = v.toWindow({v.view.left, v.view.top}), br = v.toWindow({v.view.right, v.view.bottom});
        const bool fills = std::abs(tl.x) < 0.5f && std::abs(tl.y) < 0.5f && std::abs(br.x - c.w) < 0.5f &&
                           std::abs(br.y - c.h) < 0.5f;
        EXPECT_EQ(fills, c.fillsWindow);
        if (c.fillsWindow) {
            EXPECT_NEAR(v.toWindow({0, v.safe.top}).y, c.insets.top, 0.5f);
            EXPECT_NEAR(v.toWindow({0, v.safe.bottom}).y, c.h - c.insets.bottom, 0.5f);
        }
    }
    EXPECT_FALSE(ScreenView::fit(540, 960).extended());
    EXPECT_TRUE(ScreenView::fit(412, 915).extended());
    EXPECT_NEAR(ScreenView::fit(412, 915).topRise(), 239.3f, 0.5f);
    EXPECT_NEAR(ScreenView::fit(1280, 800).view.left, -996.f, 0.5f);
}

