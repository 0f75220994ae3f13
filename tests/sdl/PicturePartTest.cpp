// A picture rasterised in part holds exactly the texels of its whole raster over that part,
// whatever its root's size and viewBox say; one whose root the part cannot be placed in is
// rasterised whole, as before, and still shows. A raster of whole pixels fills its texels to the
// edges, so no partly clear last column or row draws a line over what lies beneath.
#include "platform/Resources.h"
#include "platform/sdl/DirectPainter.h"
#include "platform/sdl/PictureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using plat::sdl::PictureCache;

// A broad drawing with edges, a stroke and a gradient everywhere along it, so a part shifted
// or scaled by a texel shows.
std::string drawing(float w, float h) {
    std::string body = "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\"><stop offset=\"0\" "
                       "stop-color=\"#204080\"/><stop offset=\"1\" stop-color=\"#f0c020\"/></linearGradient></defs>";
    body += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"url(#g)\"/>";
    for (int i = 0; i < 24; ++i) {
        const float x = w * static_cast<float>(i) / 24.f, y = h * static_cast<float>(i % 5) / 5.f;
        body += "<circle cx=\"" + std::to_string(x + w / 60.f) + "\" cy=\"" + std::to_string(y + h / 10.f) + "\" r=\"" +
                std::to_string(h / 13.f) + "\" fill=\"#c03030\" stroke=\"#102010\" stroke-width=\"" + std::to_string(h / 90.f) +
                "\"/>";
    }
    return body + "</svg>";
}

struct Texels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

Texels read(SDL_Texture* t) {
    Texels out;
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &out.w, &out.h) != 0 || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0)
        return {};
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.px.push_back(static_cast<const uint32_t*>(pixels)[static_cast<size_t>(y) * static_cast<size_t>(pitch / 4) + static_cast<size_t>(x)]);
    SDL_UnlockTexture(t);
    return out;
}

int channelGap(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int s = 0; s < 32; s += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> s) & 255u) - static_cast<int>((b >> s) & 255u)));
    return worst;
}

class SdlPicturePart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("part", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_TRUE(renderer_ && plat::sdl::DirectPainter::canPaint(renderer_)) << SDL_GetError();
        dir_ = ::testing::TempDir() + "/sdl_picture_part_" + std::to_string(::getpid());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        std::filesystem::remove_all(dir_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::unique_ptr<PictureCache> cache(bool parts) {
        PictureCache::Options o;
        o.workers = 0;
        o.painterTextures = true;
        o.parts = parts;
        return std::make_unique<PictureCache>(renderer_, o);
    }
    plat::Picture write(const std::string& name, const std::string& svg, plat::Vec2 natural) {
        const std::string file = dir_ + "/" + name;
        std::ofstream(file) << svg;
        return {name, file, natural};
    }
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string dir_;
};

TEST_F(SdlPicturePart, APartHoldsTheWholeRastersTexels) {
    struct Case {
        const char* name;
        std::string root;   // the root element's opening tag
        plat::Vec2 natural;
        plat::Vec2 shown;
        PictureCache::UvRect visible;
    };
    const Case cases[] = {
        // Sized as its viewBox, the middle strip (a portrait window over the wide art).
        {"plain", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3480\" height=\"1760\" viewBox=\"0 0 3480 1760\">",
         {3480, 1760}, {1327, 671}, {0.345f, 0.f, 0.655f, 1.f}},
        // Drawn at half its viewBox's units, moved, quoted with single quotes, px lengths, and
        // a corner of it at a scale that is no whole number.
        {"scaled", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-100 50 4000 2000' height='1000px' width='2000px'>",
         {2000, 1000}, {2900, 1450}, {0.6f, 0.55f, 0.9f, 0.95f}},
        // No width or height: the viewBox gives the size.
        {"boxonly", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 3000 900\">", {3000, 900}, {1900, 570},
         {0.1f, 0.2f, 0.4f, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const plat::Picture pic = write(std::string(c.name) + ".svg", c.root + drawing(3000, 1500), c.natural);
        auto parts = cache(true), whole = cache(false);
        parts->beginFrame();
        whole->beginFrame();
        const PictureCache::Covering part = parts->texturePart(pic, c.shown, c.visible);
        const PictureCache::Covering all = whole->texturePart(pic, c.shown, c.visible);
        ASSERT_NE(part.texture, nullptr);
        ASSERT_NE(all.texture, nullptr);
        // It is a part, it holds what is visible, and it is far smaller than the whole.
        EXPECT_LE(part.part.u0, c.visible.u0);
        EXPECT_LE(part.part.v0, c.visible.v0);
        EXPECT_GE(part.part.u1, c.visible.u1);
        EXPECT_GE(part.part.v1, c.visible.v1);
        EXPECT_LT(parts->residentBytes() * 4, whole->residentBytes() * 3);
        const Texels p = read(part.texture), w = read(all.texture);
        ASSERT_FALSE(p.px.empty());
        ASSERT_FALSE(w.px.empty());
        const int x0 = static_cast<int>(std::lround(part.part.u0 * static_cast<float>(w.w)));
        const int y0 = static_cast<int>(std::lround(part.part.v0 * static_cast<float>(w.h)));
        EXPECT_EQ(p.w, static_cast<int>(std::lround((part.part.u1 - part.part.u0) * static_cast<float>(w.w))));
        EXPECT_EQ(p.h, static_cast<int>(std::lround((part.part.v1 - part.part.v0) * static_cast<float>(w.h))));
        int worst = 0, differing = 0;
        for (int y = 0; y < p.h && y0 + y < w.h; ++y)
            for (int x = 0; x < p.w && x0 + x < w.w; ++x) {
                const int gap = channelGap(p.px[static_cast<size_t>(y * p.w + x)], w.px[static_cast<size_t>((y0 + y) * w.w + x0 + x)]);
                worst = std::max(worst, gap);
                if (gap > 0) ++differing;
            }
        // The rasteriser's own rounding of coordinates moved by the part's corner, here and
        // there along an edge; a part off by a texel differs by tens over every edge.
        EXPECT_LE(worst, 4);
        EXPECT_LT(differing, p.w * p.h / 50);
    }
}

TEST_F(SdlPicturePart, AnOpaquePictureFillsItsRasterToTheLastColumnAndRow) {
    // A screen-sized picture at sizes whose scale leaves one side's pixels a fraction over.
    const plat::Picture pic = write("screen.svg",
                                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" viewBox=\"0 0 1080 1920\">"
                                    "<rect width=\"1080\" height=\"1920\" fill=\"#2c3466\"/></svg>",
                                    {1080, 1920});
    for (const plat::Vec2 shown : {plat::Vec2{337.5f, 600.f}, plat::Vec2{412.f, 732.4f}, plat::Vec2{450.f, 800.f},
                                   plat::Vec2{1081.f, 1921.f}}) {
        SCOPED_TRACE(std::to_string(shown.x) + " x " + std::to_string(shown.y));
        auto c = cache(false);
        c->beginFrame();
        SDL_Texture* t = c->texture(pic, shown);
        ASSERT_NE(t, nullptr);
        Uint32 format = 0;
        ASSERT_EQ(SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr), 0);
        SDL_PixelFormat* f = SDL_AllocFormat(format);
        ASSERT_NE(f, nullptr);
        const Texels px = read(t);
        ASSERT_FALSE(px.px.empty());
        int clear = 0;
        const auto alpha = [&](int x, int y) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(px.px[static_cast<size_t>(y * px.w + x)], f, &r, &g, &b, &a);
            return a;
        };
        for (int y = 0; y < px.h; ++y) clear += alpha(px.w - 1, y) < 255;
        for (int x = 0; x < px.w; ++x) clear += alpha(x, px.h - 1) < 255;
        SDL_FreeFormat(f);
        EXPECT_EQ(clear, 0) << px.w << " x " << px.h << " texels";
    }
}

TEST_F(SdlPicturePart, APictureThePartCannotBePlacedInIsRasterisedWhole) {
    // Sizes in units the part cannot be worked out in: the whole picture, as ever.
    const char* roots[] = {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" height=\"100%\" viewBox=\"0 0 3000 1500\">",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80mm\" height=\"40mm\">"};
    int n = 0;
    for (const char* root : roots) {
        SCOPED_TRACE(root);
        const plat::Picture pic = write("odd" + std::to_string(n++) + ".svg", std::string(root) + drawing(3000, 1500), {3000, 1500});
        auto parts = cache(true);
        for (int frame = 0; frame < 2; ++frame) {
            parts->beginFrame();
            const PictureCache::Covering c = parts->texturePart(pic, {1500, 750}, {0.4f, 0.f, 0.6f, 1.f});
            ASSERT_NE(c.texture, nullptr);
            EXPECT_EQ(c.part.u0, 0.f);
            EXPECT_EQ(c.part.u1, 1.f);
            EXPECT_EQ(parts->missedThisFrame(), 0);
            parts->endFrame();
        }
        EXPECT_EQ(parts->residentCount(), 1u);
    }
}

}  // namespace
