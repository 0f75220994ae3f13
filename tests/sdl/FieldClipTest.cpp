// An input field's line in the window: a text far longer than the field is drawn on one line,
// its end in view, and not one of its pixels (nor the caret's) lies outside the field's box.
// Drawn by the real scene renderer into a software surface.
#include "platform/Canvas.h"
#include "platform/InputField.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/draw/Geometry.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kW = 540, kH = 960;   // the default window: half the reference screen

// Lit pixels (the text is drawn in pure red on black) inside and outside a window rectangle.
struct Count {
    int inside = 0, outside = 0;
};
Count redPixels(SDL_Surface* s, const SDL_Rect& box) {
    Count c;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint32 px = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Uint8 r, g, b;
            SDL_GetRGB(px, s->format, &r, &g, &b);
            if (r < 60) continue;
            const SDL_Point p{x, y};
            if (SDL_PointInRect(&p, &box)) ++c.inside;
            else ++c.outside;
        }
    return c;
}

}  // namespace

TEST(SdlFieldLine, ALongLineAndTheCaretStayInsideTheFieldsBox) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const plat::sdl::FontFiles fonts = plat::sdl::FontFiles::find();
    if (fonts.regular.empty()) {
        TTF_Quit();
        SDL_Quit();
        GTEST_SKIP() << "no font installed (fonts-nanum)";
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        plat::sdl::PictureCache::Options po;
        po.workers = 0;
        plat::sdl::PictureCache pictures(renderer, po);
        plat::sdl::TextRenderer texts(renderer);
        ASSERT_TRUE(texts.open(fonts));
        plat::sdl::SceneRenderer scene(renderer, pictures, texts);
        scene.setLetterbox(plat::sdl::Letterbox::fit(kW, kH));

        plat::World world;
        plat::SceneObject& canvas = world.createObject("Canvas");
        canvas.addComponent<plat::Canvas>();
        plat::SceneObject& box = canvas.createChild("Field");
        box.setSize(720.f, 120.f);
        auto& field = box.addComponent<plat::InputField>();
        field.characterLimit = 0;
        field.color = {1.f, 0.f, 0.f, 1.f};
        field.text = std::string(40, 'W');
        field.setFocused(true);

        for (int frame = 0; frame < 40; ++frame) {   // the caret blinks: some of these frames show it
            scene.render(world);
            SDL_RenderFlush(renderer);
            // The field's box in window pixels: 720 x 120 reference pixels at the screen's centre.
            const SDL_Rect inBox{kW / 2 - 180, kH / 2 - 30, 360, 60};
            const Count c = redPixels(surface, inBox);
            EXPECT_GT(c.inside, 200) << "the line is drawn";
            EXPECT_EQ(c.outside, 0) << "frame " << frame << ": pixels of the line or the caret outside the field";
            if (c.outside) break;
            SDL_Delay(15);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
    SDL_Quit();
}

TEST(SdlFieldLine, TheLineShowsItsEndAndTheCaretFollowsIt) {
    const float box = 720.f, pad = 20.f, caret = 6.f;
    // Short: from the left edge, the caret just after it.
    plat::sdl::FieldLine l = plat::sdl::fieldLine(300.f, box, pad, caret, true);
    EXPECT_FLOAT_EQ(l.left, -340.f);
    EXPECT_FLOAT_EQ(l.cutFrom, 0.f);
    EXPECT_FLOAT_EQ(l.cutTo, 1.f);
    EXPECT_FLOAT_EQ(l.caretX, -40.f + caret * 0.5f);
    // Twice the room: the end shows, against the caret's room; its first half is cut.
    const float room = box - 2.f * pad - caret;
    l = plat::sdl::fieldLine(2.f * room, box, pad, caret, true);
    EXPECT_FLOAT_EQ(l.left + 2.f * room, box * 0.5f - pad - caret);
    EXPECT_NEAR(l.cutFrom, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(l.cutTo, 1.f);
    EXPECT_LE(l.caretX + caret * 0.5f, box * 0.5f - pad + 1e-3f);
    // A hint too long shows its start, cut at the right.
    l = plat::sdl::fieldLine(2.f * room, box, pad, caret, false);
    EXPECT_FLOAT_EQ(l.left, -box * 0.5f + pad);
    EXPECT_NEAR(l.cutTo, 0.5f, 1e-5f);
}
