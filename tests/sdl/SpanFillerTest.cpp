// The software path's own rasteriser: where turned pictures land, that nothing is written
// outside the clip, that triangles sharing an edge blend each pixel once, and that absurd
// input (empty, mirrored, NaN, huge) neither crashes nor writes anywhere it should not.
#include "platform/sdl/SpanFiller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <vector>

using namespace plat::sdl;

namespace {
constexpr uint32_t kSentinel = 0xFF102030u;

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int width, int height, uint32_t fill = kSentinel)
        : w(width), h(height), px(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}
    PixelTarget target() { return {px.data(), w, h, w, {}}; }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

// An opaque picture whose every texel has its own colour: red = column, green = row.
struct Picture {
    int w, h;
    std::vector<uint32_t> px;
    Picture(int width, int height) : w(width), h(height) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px.push_back(0xFF000000u | (uint32_t(10 + x * 20) << 16) | (uint32_t(10 + y * 20) << 8));
    }
    PixelSource source() const { return {px.data(), w, h, w}; }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

// A quad as two triangles sharing the diagonal, corners in the order top-left, top-right,
// bottom-right, bottom-left of the picture.
void quad(SpanFiller& f, const SpanVertex (&q)[4], const PixelSource* src, Rgba8 c) {
    f.triangle(q[0], q[1], q[2], src, c);
    f.triangle(q[0], q[2], q[3], src, c);
}

int channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255u); }
}  // namespace

TEST(SdlSpanFiller, UprightAndTurnedPicturesLandTexelForTexel) {
    const Picture pic(4, 2);
    const PixelSource src = pic.source();
    struct Case {
        const char* name;
        SpanVertex corners[4];   // where the picture's TL, TR, BR, BL corners go
        int boxX, boxY, boxW, boxH;
        // The texel expected at window pixel (x, y) inside the box.
        int (*col)(int x, int y);
        int (*row)(int x, int y);
    };
    const Case cases[] = {
        {"upright", {{10, 10, 0, 0}, {14, 10, 1, 0}, {14, 12, 1, 1}, {10, 12, 0, 1}}, 10, 10, 4, 2,
         [](int x, int) { return x - 10; }, [](int, int y) { return y - 10; }},
        // Turned 90 degrees clockwise: the top row of the picture becomes the right column.
        {"turned 90", {{12, 10, 0, 0}, {12, 14, 1, 0}, {10, 14, 1, 1}, {10, 10, 0, 1}}, 10, 10, 2, 4,
         [](int, int y) { return y - 10; }, [](int x, int) { return 11 - x; }},
        {"turned 180", {{14, 12, 0, 0}, {10, 12, 1, 0}, {10, 10, 1, 1}, {14, 10, 0, 1}}, 10, 10, 4, 2,
         [](int x, int) { return 13 - x; }, [](int, int y) { return 11 - y; }},
        {"mirrored", {{14, 10, 0, 0}, {10, 10, 1, 0}, {10, 12, 1, 1}, {14, 12, 0, 1}}, 10, 10, 4, 2,
         [](int x, int) { return 13 - x; }, [](int, int y) { return y - 10; }},
    };
    for (const Case& c : cases) {
        Canvas canvas(24, 24);
        SpanFiller f(canvas.target());
        quad(f, c.corners, &src, {});
        for (int y = 0; y < canvas.h; ++y)
            for (int x = 0; x < canvas.w; ++x) {
                const bool inside = x >= c.boxX && x < c.boxX + c.boxW && y >= c.boxY && y < c.boxY + c.boxH;
                const uint32_t want = inside ? pic.at(c.col(x, y), c.row(x, y)) : kSentinel;
                ASSERT_EQ(canvas.at(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(SdlSpanFiller, StretchedPicturesFilterBetweenTexelsWithoutJaggedSteps) {
    // A 2 x 2 picture, black then white, stretched over 16 pixels, upright and turned 45
    // degrees: along the picture the shade must rise smoothly, never jump from black to white.
    const std::vector<uint32_t> px{0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
    const PixelSource src{px.data(), 2, 2, 2};
    for (const bool turned : {false, true}) {
        Canvas canvas(40, 40, 0xFF000000u);
        SpanFiller f(canvas.target());
        const float k = turned ? std::sqrt(0.5f) * 16 : 16;
        // Picture-local (a, b) in -0.5..0.5; turned, its x axis runs down the diagonal x = y.
        auto at = [&](float a, float b, float u, float v) {
            return turned ? SpanVertex{20 + (a - b) * k, 20 + (a + b) * k, u, v} : SpanVertex{20 + a * k, 20 + b * k, u, v};
        };
        quad(f, {at(-0.5f, -0.5f, 0, 0), at(0.5f, -0.5f, 1, 0), at(0.5f, 0.5f, 1, 1), at(-0.5f, 0.5f, 0, 1)}, &src, {});
        int distinct = 0, last = -1;
        for (int d = 15; d <= 24; ++d) {
            const int v = channel(turned ? canvas.at(d, d) : canvas.at(d, 20), 0);
            EXPECT_GE(v, last) << "the shade falls back at " << d << (turned ? " (turned)" : "");
            if (v != last) ++distinct;
            last = v;
        }
        EXPECT_GE(distinct, 5) << "a nearest-texel picture shows two shades only" << (turned ? " (turned)" : "");
    }
}

TEST(SdlSpanFiller, TrianglesSharingAnEdgeBlendEachPixelOnce) {
    // Half-transparent white over black: every covered pixel must get exactly one blend, the
    // diagonal included (a seam would show twice the blend or none).
    for (float shift : {0.f, 0.25f, 0.5f, 0.37f}) {
        Canvas canvas(32, 32, 0xFF000000u);
        SpanFiller f(canvas.target());
        const SpanVertex q[4] = {{3 + shift, 2, 0, 0}, {29 + shift, 5, 1, 0}, {27 + shift, 30, 1, 1}, {1 + shift, 28, 0, 1}};
        quad(f, q, nullptr, {255, 255, 255, 128});
        int blended = 0;
        for (uint32_t p : canvas.px) {
            const int v = channel(p, 16);
            ASSERT_TRUE(v == 0 || v == 128) << "pixel blended " << v << " at shift " << shift;
            blended += v == 128;
        }
        // As many pixels as the quad's area, give or take its outline.
        double area = 0;
        for (int i = 0; i < 4; ++i) area += double{q[i].x} * q[(i + 1) % 4].y - double{q[(i + 1) % 4].x} * q[i].y;
        EXPECT_NEAR(blended, std::fabs(area) / 2, 40);
    }
}

TEST(SdlSpanFiller, NothingIsWrittenOutsideTheClip) {
    const Picture pic(8, 8);
    const PixelSource src = pic.source();
    struct Case {
        const char* name;
        SpanVertex corners[4];
        bool textured;
    };
    const Case cases[] = {
        {"covers everything", {{-50, -50, 0, 0}, {90, -50, 1, 0}, {90, 90, 1, 1}, {-50, 90, 0, 1}}, true},
        {"turned across", {{20, -30, 0, 0}, {70, 20, 1, 0}, {20, 70, 1, 1}, {-30, 20, 0, 1}}, true},
        {"plain colour", {{-5, -5, 0, 0}, {45, -5, 1, 0}, {45, 45, 1, 1}, {-5, 45, 0, 1}}, false},
        {"huge scale", {{-1e6f, -1e6f, 0, 0}, {1e6f, -1e6f, 1, 0}, {1e6f, 1e6f, 1, 1}, {-1e6f, 1e6f, 0, 1}}, true},
        {"whole picture in a sliver", {{19.9f, 0, 0, 0}, {20.1f, 0, 1, 0}, {20.1f, 40, 1, 1}, {19.9f, 40, 0, 1}}, true},
    };
    const PixelRect clip{7, 9, 13, 11};
    for (const Case& c : cases) {
        Canvas canvas(40, 40);
        SpanFiller f(canvas.target());
        f.setClip(clip);
        quad(f, c.corners, c.textured ? &src : nullptr, {200, 100, 50, 255});
        f.clear({0, 0, 40, 40}, {1, 2, 3, 255});   // clears only inside the clip too
        for (int y = 0; y < canvas.h; ++y)
            for (int x = 0; x < canvas.w; ++x) {
                const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                if (!inside) ASSERT_EQ(canvas.at(x, y), kSentinel) << c.name << " wrote " << x << "," << y;
                else ASSERT_EQ(canvas.at(x, y), 0xFF010203u) << c.name << " missed " << x << "," << y;
            }
    }
}

TEST(SdlSpanFiller, DegenerateAndAbsurdInputDrawsNothingOrStaysInside) {
    const Picture pic(4, 4);
    const PixelSource src = pic.source();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        SpanVertex v[3];
        bool drawsNothing;
    };
    const Case cases[] = {
        {"zero area", {{5, 5, 0, 0}, {5, 5, 1, 0}, {5, 5, 1, 1}}, true},
        {"a line", {{1, 1, 0, 0}, {10, 10, 1, 0}, {19, 19, 1, 1}}, true},
        {"NaN position", {{nan, 5, 0, 0}, {15, 5, 1, 0}, {15, 15, 1, 1}}, true},
        {"NaN texture coordinate", {{5, 5, nan, 0}, {15, 5, 1, 0}, {15, 15, 1, 1}}, true},
        {"infinite position", {{5, 5, 0, 0}, {inf, 5, 1, 0}, {15, 15, 1, 1}}, true},
        {"far outside", {{1e30f, 1e30f, 0, 0}, {2e30f, 1e30f, 1, 0}, {2e30f, 2e30f, 1, 1}}, true},
        {"inside out (negative size)", {{15, 15, 1, 1}, {5, 15, 0, 1}, {5, 5, 0, 0}}, false},
        {"huge texture scale", {{2, 2, -1e9f, -1e9f}, {18, 2, 1e9f, -1e9f}, {18, 18, 1e9f, 1e9f}}, false},
        {"tiny texture scale", {{-1e9f, -1e9f, 0, 0}, {1e9f, -1e9f, 1e-9f, 0}, {1e9f, 1e9f, 1e-9f, 1e-9f}}, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(20, 20);
        SpanFiller f(canvas.target());
        f.setClip({2, 2, 16, 16});
        f.triangle(c.v[0], c.v[1], c.v[2], &src, {});
        f.triangle(c.v[0], c.v[1], c.v[2], nullptr, {9, 9, 9, 255});
        bool any = false;
        for (int y = 0; y < canvas.h; ++y)
            for (int x = 0; x < canvas.w; ++x) {
                const bool changed = canvas.at(x, y) != kSentinel;
                any = any || changed;
                if (x < 2 || y < 2 || x >= 18 || y >= 18) {
                    ASSERT_FALSE(changed) << c.name << " wrote " << x << "," << y;
                }
            }
        if (c.drawsNothing) EXPECT_FALSE(any) << c.name;
        else EXPECT_TRUE(any) << c.name;
    }
    // An empty target or picture, or an empty clip, is no reason to crash.
    SpanFiller none(PixelTarget{});
    none.triangle({0, 0, 0, 0}, {10, 0, 1, 0}, {0, 10, 0, 1}, &src, {});
    none.clear({0, 0, 10, 10}, {});
    Canvas canvas(8, 8);
    SpanFiller f(canvas.target());
    const PixelSource empty{nullptr, 0, 0, 0};
    f.triangle({0, 0, 0, 0}, {8, 0, 1, 0}, {0, 8, 0, 1}, &empty, {});
    f.setClip({3, 3, -5, 2});
    f.triangle({0, 0, 0, 0}, {8, 0, 1, 0}, {0, 8, 0, 1}, nullptr, {});
    for (uint32_t p : canvas.px) EXPECT_EQ(p, kSentinel);
}

TEST(SdlSpanFiller, BlendsPremultipliedSourceOverAndModulatesByTheColour) {
    struct Case {
        const char* name;
        uint32_t texel;   // premultiplied ARGB
        Rgba8 color;
        uint32_t under;
        int r, g, b;      // expected, within one level
    };
    const Case cases[] = {
        {"opaque replaces", 0xFF336699u, {}, 0xFF000000u, 0x33, 0x66, 0x99},
        {"half red over blue", 0x80800000u, {}, 0xFF0000FFu, 128, 0, 127},
        {"transparent keeps", 0x00000000u, {}, 0xFF445566u, 0x44, 0x55, 0x66},
        {"faded by the colour's alpha", 0xFFFFFFFFu, {255, 255, 255, 64}, 0xFF000000u, 64, 64, 64},
        {"tinted", 0xFFFFFFFFu, {255, 0, 128, 255}, 0xFF000000u, 255, 0, 128},
        {"tinted and faded", 0xFFFFFFFFu, {255, 0, 0, 128}, 0xFF0000FFu, 128, 0, 127},
    };
    for (const Case& c : cases) {
        Canvas canvas(4, 4, c.under);
        SpanFiller f(canvas.target());
        const PixelSource src{&c.texel, 1, 1, 1};
        quad(f, {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}}, &src, c.color);
        const uint32_t p = canvas.at(2, 2);
        EXPECT_NEAR(channel(p, 16), c.r, 1) << c.name;
        EXPECT_NEAR(channel(p, 8), c.g, 1) << c.name;
        EXPECT_NEAR(channel(p, 0), c.b, 1) << c.name;
        EXPECT_EQ(channel(p, 24), 255) << c.name << ": the target stays opaque";
    }
    // A target with red and blue the other way round gets the same colours in its own places.
    Canvas abgr(4, 4, 0xFF000000u);
    PixelTarget t = abgr.target();
    t.layout = {0, 8, 16, 24};
    SpanFiller f(t);
    const uint32_t texel = 0xFF336699u;
    const PixelSource src{&texel, 1, 1, 1};
    quad(f, {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}}, &src, {255, 255, 255, 128});
    EXPECT_NEAR(channel(abgr.at(1, 1), 0), 0x33 / 2, 1);
    EXPECT_NEAR(channel(abgr.at(1, 1), 16), 0x99 / 2, 1);
}

TEST(SdlSpanFiller, RowSharesTogetherPaintWhatOneFillerPaints) {
    const Picture pic(16, 16);
    const PixelSource src = pic.source();
    auto paint = [&](SpanFiller& f) {
        f.clear({0, 0, 64, 64}, {20, 40, 60, 255});
        quad(f, {{5, 3, 0, 0}, {60, 10, 1, 0}, {50, 62, 1, 1}, {2, 50, 0, 1}}, &src, {255, 255, 255, 200});
        quad(f, {{10, 10, 0, 0}, {40, 10, 1, 0}, {40, 40, 1, 1}, {10, 40, 0, 1}}, nullptr, {255, 0, 0, 100});
    };
    Canvas whole(64, 64), shared(64, 64);
    SpanFiller one(whole.target());
    paint(one);
    for (int i = 0; i < 3; ++i) {
        SpanFiller part(shared.target());
        part.setRowShare(3, i);
        paint(part);
    }
    EXPECT_EQ(whole.px, shared.px);
}

// The compositor redraws a frame region by region: a pixel painted inside a clip that cuts its
// span must come out as the whole frame paints it, or a partial redraw leaves seams one step of
// colour off where the regions meet. Stretched and turned pictures, cut at every column.
TEST(SdlSpanFiller, APictureCutByTheClipPaintsWhatTheWholeOnePaints) {
    const Picture pic(16, 16);
    const PixelSource src = pic.source();
    struct Case {
        const char* name;
        SpanVertex corners[4];
    };
    const Case cases[] = {
        {"stretched upright", {{1.3f, 2, 0, 0}, {62.7f, 2, 1, 0}, {62.7f, 40, 1, 1}, {1.3f, 40, 0, 1}}},
        {"mirrored", {{61.5f, 4, 0, 0}, {3.25f, 4, 1, 0}, {3.25f, 44, 1, 1}, {61.5f, 44, 0, 1}}},
        {"turned", {{5, 3, 0, 0}, {60, 10, 1, 0}, {50, 62, 1, 1}, {2, 50, 0, 1}}},
    };
    for (const Case& c : cases) {
        auto paint = [&](SpanFiller& f) {
            f.clear({0, 0, 64, 64}, {20, 40, 60, 255});
            quad(f, c.corners, &src, {255, 255, 255, 255});
            quad(f, c.corners, &src, {255, 200, 100, 150});   // modulated and blended too
        };
        Canvas whole(64, 64);
        SpanFiller one(whole.target());
        paint(one);
        for (int cut = 1; cut < 64; cut += 3) {
            Canvas pieces(64, 64);
            SpanFiller part(pieces.target());
            part.setClip({0, 0, cut, 64});
            paint(part);
            part.setClip({cut, 0, 64 - cut, 64});
            paint(part);
            ASSERT_EQ(whole.px, pieces.px) << c.name << ", cut at column " << cut;
        }
    }
}

TEST(SdlSpanFiller, TheLargestOpaqueRectangleOfAPicture) {
    // '#' opaque, '+' half transparent, '.' clear.
    struct Case {
        const char* name;
        std::vector<const char*> rows;
        PixelRect expected;
    };
    const Case cases[] = {
        {"rounded panel", {"..####..", "########", "########", "########", "########", "..####.."}, {0, 1, 8, 4}},
        {"a hole below the top row", {"#####", "##+##"}, {0, 0, 5, 1}},
        {"tall beats wide", {"##...", "##.#.", "##...", "##..."}, {0, 0, 2, 4}},
        {"nothing opaque", {"+.", ".+"}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const int h = static_cast<int>(c.rows.size()), w = static_cast<int>(std::strlen(c.rows[0]));
        const int stride = w + 3;   // rows padded: the stride is honoured
        std::vector<uint32_t> px(static_cast<size_t>(stride * h), 0xFFFFFFFFu);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const char k = c.rows[static_cast<size_t>(y)][x];
                px[static_cast<size_t>(y * stride + x)] = k == '#' ? 0xFF336699u : k == '+' ? 0x80182233u : 0u;
            }
        const PixelRect r = SpanFiller::largestOpaqueRect(px.data(), w, h, stride, 0xFF000000u);
        EXPECT_EQ(r.w * r.h, c.expected.w * c.expected.h) << c.name;
        if (c.expected.w > 0) {
            EXPECT_EQ(r.x, c.expected.x) << c.name;
            EXPECT_EQ(r.y, c.expected.y) << c.name;
            EXPECT_EQ(r.w, c.expected.w) << c.name;
        }
    }
}

// A fading can: the closed lid (red) under the opened can (blue), faded to half over a grey
// counter. Drawn part by part at half alpha the lid shows through; drawn as one layer it does not.
TEST(SdlSpanFiller, ALayerFadesAsOnePicture) {
    const Rgba8 grey{100, 100, 100, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const SpanVertex box[4] = {{0, 0, 0, 0}, {8, 0, 1, 0}, {8, 8, 1, 1}, {0, 8, 0, 1}};

    Canvas parts(8, 8);
    SpanFiller a(parts.target());
    a.clear({0, 0, 8, 8}, grey);
    quad(a, box, nullptr, {red.r, red.g, red.b, 128});
    quad(a, box, nullptr, {blue.r, blue.g, blue.b, 128});
    EXPECT_GT(channel(parts.at(4, 4), 16), 60);   // the red lid shows through

    Canvas layered(8, 8);
    SpanFiller b(layered.target());
    b.clear({0, 0, 8, 8}, grey);
    // The layer covers window pixels 2..7 only: its own coordinates stay the window's.
    std::vector<uint32_t> layerPixels(6 * 6, 0xDEADBEEFu);
    PixelTarget lt{layerPixels.data(), 6, 6, 6, {}};
    lt.x = 2;
    lt.y = 2;
    lt.keepsAlpha = true;
    SpanFiller layer(lt);
    layer.clear({0, 0, 8, 8}, Rgba8{0, 0, 0, 0});
    quad(layer, box, nullptr, red);
    quad(layer, box, nullptr, blue);
    b.blendLayer(PixelSource{layerPixels.data(), 6, 6, 6}, 2, 2, 128);
    const uint32_t p = layered.at(4, 4);
    EXPECT_EQ(channel(p, 16), 50);                  // grey's half, no red
    EXPECT_NEAR(channel(p, 0), 50 + 128, 1);        // half of the blue over half the grey
    EXPECT_EQ(channel(p, 24), 255);                 // the window stays opaque
    EXPECT_EQ(layered.at(1, 1) & 0xFFFFFFu, 0x646464u);   // outside the layer: the counter alone

    // A layer keeps coverage: half-covered pixels of a layer stay half covered.
    std::vector<uint32_t> half(4, 0u);
    PixelTarget ht{half.data(), 2, 2, 2, {}};
    ht.keepsAlpha = true;
    SpanFiller hf(ht);
    const SpanVertex small[4] = {{0, 0, 0, 0}, {2, 0, 1, 0}, {2, 2, 1, 1}, {0, 2, 0, 1}};
    quad(hf, small, nullptr, {255, 255, 255, 128});
    EXPECT_EQ(half[0] >> 24, 128u);
}
