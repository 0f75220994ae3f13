// The software path end to end, on SDL's software renderer in an offscreen window: commands our
// painter draws and commands SDL has to draw (a texture not made for the painter) land in the
// order given, and a frame redrawn region by region looks exactly like the same frame drawn whole.
#include "platform/sdl/Compositor.h"
#include "platform/sdl/DirectPainter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace plat::sdl;

namespace {
constexpr int kW = 64, kH = 48;

class SoftwareWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("painter", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        if (!DirectPainter::canPaint(renderer_)) GTEST_SKIP() << "streaming textures are not read in place here";
    }
    void TearDown() override {
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A w x h texture of one straight-alpha colour, for the painter or plain SDL.
    SDL_Texture* texture(int w, int h, Uint32 argb, bool forPainter) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        SDL_Texture* t = DirectPainter::makeTexture(renderer_, s, forPainter);
        SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures_.push_back(t);
        return t;
    }
    std::vector<Uint32> pixels() {
        std::vector<Uint32> out(kW * kH);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4);
        return out;
    }
    Uint32 at(const std::vector<Uint32>& px, int x, int y) { return px[y * kW + x] & 0xFFFFFFu; }

    static DrawCommand copy(SDL_Texture* t, int tw, int th, SDL_FRect dst) {
        DrawCommand c;
        c.texture = t;
        c.src = {0, 0, tw, th};
        c.dst = dst;
        return c;
    }
    static DrawCommand fill(SDL_FRect dst, SDL_Color color) {
        DrawCommand c;
        c.dst = dst;
        c.color = color;
        return c;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
};
}  // namespace

TEST_F(SoftwareWindow, PainterAndSdlCommandsLandInTheirOrder) {
    SDL_Texture* red = texture(8, 8, 0xFFFF0000u, true);
    SDL_Texture* blue = texture(8, 8, 0xFF0000FFu, false);   // SDL draws this one
    ASSERT_TRUE(red && blue);
    Compositor comp(renderer_);
    ASSERT_TRUE(comp.direct());
    comp.begin({0, 0, kW, kH}, {0, 0, 0, 255}, kW, kH);
    comp.add(copy(red, 8, 8, {0, 0, 40, 40}));
    comp.add(copy(blue, 8, 8, {10, 10, 40, 30}));           // over the red
    comp.add(fill({20, 20, 10, 10}, {0, 255, 0, 255}));     // over the blue
    comp.add(copy(red, 8, 8, {44, 0, 10, 10}));             // after SDL's: the painter still draws
    ASSERT_TRUE(comp.finish({}, false));
    EXPECT_TRUE(comp.stats().direct);
    const auto px = pixels();
    EXPECT_EQ(at(px, 5, 5), 0xFF0000u);
    EXPECT_EQ(at(px, 15, 15), 0x0000FFu);
    EXPECT_EQ(at(px, 25, 25), 0x00FF00u);
    EXPECT_EQ(at(px, 45, 30), 0x0000FFu);
    EXPECT_EQ(at(px, 48, 5), 0xFF0000u);
    EXPECT_EQ(at(px, 60, 45), 0x000000u);
}

TEST_F(SoftwareWindow, ARegionRedrawMatchesTheWholeFrame) {
    SDL_Texture* back = texture(16, 16, 0xFF336699u, true);
    SDL_Texture* sprite = texture(8, 8, 0x80FFCC00u, true);   // half transparent
    auto frame = [&](Compositor& c, float x) {
        c.begin({0, 0, kW, kH}, {10, 20, 30, 255}, kW, kH);
        c.add(copy(back, 16, 16, {0, 0, kW, kH / 2.f}));
        c.add(copy(sprite, 8, 8, {x, 10, 13.5f, 21.25f}));
        c.add(fill({30, 5, 6, 30}, {255, 255, 255, 90}));
        // A turned picture too: two textured triangles.
        auto& v = c.vertices();
        DrawCommand tri;
        tri.texture = sprite;
        tri.geometry = true;
        tri.firstVertex = static_cast<uint32_t>(v.size());
        tri.vertexCount = 3;
        v.push_back({{x + 2, 30}, {255, 255, 255, 255}, {0, 0}});
        v.push_back({{x + 20, 36}, {255, 255, 255, 255}, {1, 0}});
        v.push_back({{x + 6, 46}, {255, 255, 255, 255}, {0, 1}});
        c.add(tri);
        ASSERT_TRUE(c.finish({}, true));
    };
    Compositor partial(renderer_);
    frame(partial, 4);
    frame(partial, 21.3f);   // the sprite moved: only its old and new places are redrawn
    EXPECT_LT(partial.stats().dirtyShare, 0.9);
    const auto redrawn = pixels();
    Compositor whole(renderer_);
    whole.setEnabled(false);
    frame(whole, 21.3f);
    EXPECT_EQ(redrawn, pixels());
}

// A sprite that moves under a panel picture, opaque but for its rounded corners (the lookup
// says which texels are): drawn over the sprite at full strength the panel hides the move and
// nothing is redrawn; below the sprite, faded, inside a fading group's layer, or only partly over
// it, the move shows and is redrawn. Every frame looks like the same frame drawn whole.
TEST_F(SoftwareWindow, AChangeUnderAnOpaquePictureIsNotRedrawn) {
    SDL_Texture* back = texture(16, 16, 0xFF336699u, true);
    SDL_Texture* sprite = texture(8, 8, 0x80FFCC00u, true);
    SDL_Texture* panel = texture(20, 20, 0xFFE0D0C0u, true);
    ASSERT_TRUE(back && sprite && panel);
    const SDL_Rect panelOpaque{2, 2, 16, 16};   // texels: the corners count as see-through
    auto lookup = [&](SDL_Texture* t, SDL_Rect& r) {
        if (t != panel) return false;
        r = panelOpaque;
        return true;
    };
    struct Case {
        const char* name;
        bool panelBelow, inLayer;
        Uint8 alpha;
        SDL_FRect panelDst;
        bool hidden;
    };
    const Case cases[] = {
        {"over it", false, false, 255, {0, 0, 40, 40}, true},
        {"below it", true, false, 255, {0, 0, 40, 40}, false},
        {"faded", false, false, 200, {0, 0, 40, 40}, false},
        {"in a fading group", false, true, 255, {0, 0, 40, 40}, false},
        {"partly over it", false, false, 255, {0, 0, 24, 40}, false},
    };
    for (const Case& k : cases) {
        auto frame = [&](Compositor& c, float x) {
            c.begin({0, 0, kW, kH}, {10, 20, 30, 255}, kW, kH);
            c.add(copy(back, 16, 16, {0, 0, kW, kH}));
            DrawCommand p = copy(panel, 20, 20, k.panelDst);
            p.color.a = k.alpha;
            if (k.panelBelow) c.add(p);
            c.add(copy(sprite, 8, 8, {x, 12, 10, 10}));
            DrawCommand begin, end;
            begin.layer = DrawCommand::Layer::Begin;
            end.layer = DrawCommand::Layer::End;
            begin.dst = end.dst = k.panelDst;
            if (k.inLayer) c.add(begin);
            if (!k.panelBelow) c.add(p);
            if (k.inLayer) c.add(end);
            return c.finish({}, true);
        };
        Compositor partial(renderer_);
        partial.setOpaqueArea(lookup);
        ASSERT_TRUE(frame(partial, 8));
        const bool drawn = frame(partial, 13.5f);   // the sprite moved
        EXPECT_EQ(!drawn, k.hidden) << k.name;
        EXPECT_EQ(partial.stats().hidden, k.hidden) << k.name;
        const auto redrawn = pixels();
        Compositor whole(renderer_);
        whole.setEnabled(false);
        frame(whole, 13.5f);
        EXPECT_EQ(redrawn, pixels()) << k.name;
    }
}

TEST_F(SoftwareWindow, PalettedPicturesWithAColourKeyAreDrawnLikeSdlDrawsThem) {
    // An 8-bit picture, left half colour 1 (yellow), right half the colour key (0): the painter
    // must draw the keyed half transparent, as SDL's own texture from it does.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(s, nullptr);
    const SDL_Color colours[2] = {{0, 0, 0, 255}, {255, 255, 0, 255}};
    SDL_SetPaletteColors(s->format->palette, colours, 0, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = x < 2 ? 1 : 0;
    SDL_SetColorKey(s, SDL_TRUE, 0);
    SDL_Texture* keyed = DirectPainter::makeTexture(renderer_, s, true);
    SDL_FreeSurface(s);
    ASSERT_NE(keyed, nullptr) << SDL_GetError();
    textures_.push_back(keyed);
    SDL_SetTextureBlendMode(keyed, SDL_BLENDMODE_BLEND);
    Compositor comp(renderer_);
    comp.begin({0, 0, kW, kH}, {0, 0, 255, 255}, kW, kH);
    comp.add(copy(keyed, 4, 4, {0, 0, 32, 32}));
    ASSERT_TRUE(comp.finish({}, false));
    const auto px = pixels();
    EXPECT_EQ(at(px, 4, 16), 0xFFFF00u);
    EXPECT_EQ(at(px, 28, 16), 0x0000FFu);   // the background shows through the keyed half
}

// A frame whose window pixels cannot be opened is painted offscreen and copied to the window:
// the same pixels as the frame painted on the window, half-transparent painter pictures and a
// picture SDL draws in between included. Drawn by SDL instead, the premultiplied pictures would
// come out darker at every half-transparent pixel.
TEST_F(SoftwareWindow, AFramePaintedOffscreenLandsLikeOnePaintedOnTheWindow) {
    SDL_Texture* back = texture(16, 16, 0xFF336699u, true);
    SDL_Texture* sprite = texture(8, 8, 0x80FFCC00u, true);   // half transparent
    SDL_Texture* sdlOnly = texture(8, 8, 0xFF00C0C0u, false);
    ASSERT_TRUE(back && sprite && sdlOnly);
    DirectPainter painter(renderer_, 2);
    ASSERT_TRUE(painter.usable());
    auto frame = [&](bool offscreen) {
        SDL_SetRenderDrawColor(renderer_, 200, 0, 200, 255);   // whatever the window held before
        SDL_RenderClear(renderer_);
        SDL_RenderFlush(renderer_);
        ASSERT_TRUE(offscreen ? painter.beginOffscreen() : painter.begin());
        EXPECT_EQ(painter.offscreen(), offscreen);
        painter.clear({0, 0, kW, kH}, {10, 20, 30, 255});
        painter.run(copy(back, 16, 16, {0, 0, kW, kH / 2.f}), nullptr);
        painter.run(copy(sdlOnly, 8, 8, {20, 8, 16, 16}), nullptr);
        painter.run(copy(sprite, 8, 8, {6, 10, 40, 30}), nullptr);   // over both
        painter.run(fill({30, 5, 6, 30}, {255, 255, 255, 90}), nullptr);
        painter.end();
    };
    frame(false);
    const auto onWindow = pixels();
    frame(true);
    const auto offscreen = pixels();
    EXPECT_EQ(onWindow, offscreen);
    // The half-transparent sprite over the opaque background: red is 255 * 0.5 + 0x33 * 0.5.
    EXPECT_NEAR(static_cast<int>((at(offscreen, 8, 12) >> 16) & 0xFF), (255 * 128 + 0x33 * 127) / 255, 2);
}
