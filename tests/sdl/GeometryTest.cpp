#include "platform/sdl/Compositor.h"
#include "platform/draw/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace plat;
using namespace plat::sdl;

namespace {
// Area covered by a triangle list (in local units).
float area(const std::vector<FillVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 p = v[i].local, q = v[i + 1].local, r = v[i + 2].local;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}
}  // namespace

TEST(SdlLetterbox, FitsTheReferenceScreenAndMapsBothWays) {
    struct Case { int w, h; float scale, ox, oy; };
    const Case cases[] = {
        {540, 960, 0.5f, 0, 0},        // the default window: exactly half
        {1080, 1080, 0.5625f, 236.25f, 0},   // square: bars left and right
        {1080, 3840, 1.f, 0, 960},    // tall: bars above and below
    };
    for (const auto& c : cases) {
        const Letterbox b = Letterbox::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(b.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(b.offsetX, c.ox);
        EXPECT_FLOAT_EQ(b.offsetY, c.oy);
        const Vec2 p = b.toReference(b.toWindow({123.f, 1700.f}));
        EXPECT_NEAR(p.x, 123.f, 1e-3f);
        EXPECT_NEAR(p.y, 1700.f, 1e-3f);
    }
    // A click on the left bar of a square window lies left of the reference screen.
    EXPECT_LT(Letterbox::fit(1080, 1080).toReference({10.f, 500.f}).x, 0.f);
}

TEST(SdlFill, CoversTheFilledShareOfTheBox) {
    struct Case { FillMethod m; float amount; };
    const Vec2 size{200.f, 100.f};
    const Case cases[] = {
        {FillMethod::Horizontal, 0.25f}, {FillMethod::Vertical, 0.6f}, {FillMethod::Radial, 0.1f},
        {FillMethod::Radial, 0.3f},      {FillMethod::Radial, 0.5f},   {FillMethod::Radial, 0.875f},
        {FillMethod::Radial, 1.f},       {FillMethod::Horizontal, 1.f},
    };
    for (const auto& c : cases) {
        const auto v = fillTriangles(size, c.m, c.amount);
        ASSERT_EQ(v.size() % 3, 0u);
        // Radial shares are angles, not areas, except at the quarter and half marks of a box;
        // the half and the whole are exact for every shape.
        if (c.m != FillMethod::Radial || c.amount == 0.5f || c.amount == 1.f) {
            EXPECT_NEAR(area(v), size.x * size.y * c.amount, 0.5f) << static_cast<int>(c.m) << " " << c.amount;
        }
        for (const auto& p : v) {
            EXPECT_LE(std::fabs(p.local.x), size.x / 2 + 1e-3f);
            EXPECT_LE(std::fabs(p.local.y), size.y / 2 + 1e-3f);
            EXPECT_NEAR(p.uv.x, p.local.x / size.x + 0.5f, 1e-5f);
            EXPECT_NEAR(p.uv.y, 0.5f - p.local.y / size.y, 1e-5f);
        }
    }
    EXPECT_TRUE(fillTriangles(size, FillMethod::Radial, 0.f).empty());
    EXPECT_TRUE(fillTriangles(size, FillMethod::Horizontal, -1.f).empty());
}

TEST(SdlFill, RadialRunsClockwiseFromTwelveOClock) {
    // A square's first eighth is the triangle from straight up to the top-right corner.
    const auto v = fillTriangles({100.f, 100.f}, FillMethod::Radial, 0.125f);
    ASSERT_FALSE(v.empty());
    for (const auto& p : v) {
        EXPECT_GE(p.local.x, -1e-4f);
        EXPECT_GE(p.local.y, -1e-4f);
        EXPECT_GE(p.local.y + 1e-4f, p.local.x);   // left of the diagonal: the top half of the quadrant
    }
    EXPECT_NEAR(area(v), 100.f * 100.f / 8.f, 0.5f);
}

TEST(SdlBuckets, GrowingPicturesAndTextsReuseAFewRenders) {
    int rasterSizes = 0, fontSizes = 0;
    float lastRaster = -1;
    int lastFont = -1;
    // A pop-in animation from 10 % to 100 % over 60 frames.
    for (int f = 0; f <= 60; ++f) {
        const float s = 0.1f + 0.9f * static_cast<float>(f) / 60.f;
        const float r = rasterScaleBucket(s);
        EXPECT_GE(r, s);
        EXPECT_LT(r, s * 1.1f);   // never much bigger than needed
        if (r != lastRaster) { ++rasterSizes; lastRaster = r; }
        const int px = fontPixelBucket(48.f * s);
        EXPECT_NEAR(static_cast<float>(px), 48.f * s, 48.f * s * 0.03f + 0.5f);
        if (px != lastFont) { ++fontSizes; lastFont = px; }
    }
    EXPECT_LE(rasterSizes, 28);   // an eighth of an octave: log2(10) * 8 steps at most
    EXPECT_LE(fontSizes, 44);
}

TEST(SdlAffine, ComposesAndKnowsUprightMaps) {
    Affine rot;   // 90 degrees counter-clockwise
    rot.a = 0; rot.b = -1; rot.c = 1; rot.d = 0;
    Affine move;
    move.t = {5, 7};
    const Affine m = move * rot;
    const Vec2 p = m.apply({1, 0});
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 8);
    EXPECT_FALSE(m.axisAligned());
    Affine flip;
    flip.a = -2;
    flip.d = 3;
    EXPECT_TRUE(flip.axisAligned());
    EXPECT_FLOAT_EQ(flip.scaleX(), 2);
    EXPECT_FLOAT_EQ(flip.scaleY(), 3);
    const Affine f = Affine::fromPoints({1, 1}, {3, 1}, {1, 4});
    EXPECT_FLOAT_EQ(f.apply({1, 1}).x, 3);
    EXPECT_FLOAT_EQ(f.apply({1, 1}).y, 4);
}

TEST(SdlCompositorRegions, MergesOverlapsAndKeepsFarApartChangesSeparate) {
    const SDL_Rect screen{0, 0, 1080, 1920};
    struct Case {
        std::vector<SDL_FRect> boxes;
        size_t regions;
    };
    const Case cases[] = {
        {{}, 0},
        {{{10, 10, 20, 20}}, 1},
        {{{10, 10, 20, 20}, {25, 25, 20, 20}}, 1},                            // overlapping: one
        {{{10, 10, 20, 20}, {900, 1800, 20, 20}}, 2},                         // a lamp and a can: two
        {{{0, 0, 5, 5}, {200, 0, 5, 5}, {400, 0, 5, 5}, {600, 0, 5, 5}, {800, 0, 5, 5}, {1000, 0, 5, 5}}, 4},
        {{{-50, -50, 20, 20}}, 0},                                            // off the screen
    };
    for (const auto& c : cases) {
        const auto rs = plat::sdl::mergeRegions(c.boxes, screen, 4);
        EXPECT_EQ(rs.size(), c.regions);
        // Every box stays covered, and no two regions overlap.
        for (const auto& b : c.boxes) {
            const SDL_Rect r{static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w), static_cast<int>(b.h)};
            SDL_Rect on;
            if (!SDL_IntersectRect(&r, &screen, &on)) continue;
            bool covered = false;
            for (const auto& x : rs) {
                SDL_Rect both;
                covered = covered || (SDL_IntersectRect(&on, &x, &both) && both.w == on.w && both.h == on.h);
            }
            EXPECT_TRUE(covered);
        }
        for (size_t i = 0; i < rs.size(); ++i)
            for (size_t j = i + 1; j < rs.size(); ++j) EXPECT_FALSE(SDL_HasIntersection(&rs[i], &rs[j]));
    }
}

TEST(SdlCompositorRegions, ALongPictureSlidingPastTheCatsIsNotUnitedWithThem) {
    // The paw that takes a can: a 180 x 1400 picture moving over the cats' region. Uniting the
    // two would redraw half the screen; the regions must cover both, never overlap, and redraw
    // little beyond them.
    const SDL_Rect screen{0, 0, 1080, 1920};
    const std::vector<SDL_FRect> boxes{
        {-35, 928, 267, 234}, {82, 902, 110, 126}, {197, 953, 234, 193}, {197, 1076, 233, 192},   // cats
        {414, 1077, 233, 191}, {413, 955, 233, 191}, {358, 1019, 106, 232},
        {543, -102, 180, 1400}, {589, -18, 180, 1400},                                          // the paw, moved
    };
    const auto rs = plat::sdl::mergeRegions(boxes, screen, 8);
    double drawn = 0;
    for (size_t i = 0; i < rs.size(); ++i) {
        drawn += double(rs[i].w) * rs[i].h;
        for (size_t j = i + 1; j < rs.size(); ++j) EXPECT_FALSE(SDL_HasIntersection(&rs[i], &rs[j]));
    }
    // Every pixel of every box is in some region.
    for (const auto& b : boxes)
        for (int y = std::max(0, int(b.y)); y < std::min(1920, int(b.y + b.h)); y += 7)
            for (int x = std::max(0, int(b.x)); x < std::min(1080, int(b.x + b.w)); x += 7) {
                const SDL_Point p{x, y};
                bool in = false;
                for (const auto& r : rs) in = in || SDL_PointInRect(&p, &r);
                ASSERT_TRUE(in) << x << "," << y;
            }
    // The cats' block and the paw's strip, with their bounding slack: well under the 1.1 million
    // pixels of their common bounding box.
    EXPECT_LT(drawn, 700000.0);
}
