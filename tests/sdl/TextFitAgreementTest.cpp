// The headless font estimate against the window's font (Nanum Gothic): the texts of the game
// measure no wider in the window than the estimate says, in both weights, so a text the headless
// text-fit test finds inside its box also fits on the desktop, and the fit mode shrinks a text
// there at least as far as it needs.
#include "platform/Device.h"
#include "platform/Text.h"
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class FontAgreement : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        fonts = plat::sdl::FontFiles::find();
        if (fonts.regular.empty()) GTEST_SKIP() << "no font installed (fonts-nanum)";
        renderer = std::make_unique<plat::sdl::TextRenderer>(nullptr);
        ASSERT_TRUE(renderer->open(fonts));
    }
    void TearDown() override {
        renderer.reset();   // its fonts close before the library does
        TTF_Quit();
    }
    plat::sdl::FontFiles fonts;
    std::unique_ptr<plat::sdl::TextRenderer> renderer;
    plat::sdl::TextRenderer& texts() { return *renderer; }
    plat::EstimatedFontMetrics estimate;
};

TEST_F(FontAgreement, TheEstimateIsNeverNarrowerThanTheWindowsFont) {
    // The kinds of text the game sets: counters at their largest, prices, Korean labels, mixed.
    const char* samples[] = {"2147483647", "2147483647냥", "♥ 5 / 5", "STAGE 2147483647", "+2147483647냥",
                             "고양이 캔 카운터", "초코칩 쿠키 반죽", "보상\n인지도+3 다이아+1", "이어서하기\n500냥",
                             "100%", "GAME OVER", "NEW", "00:07", "MAX", "Lv.2147483647"};
    for (const char* s : samples)
        for (bool bold : {false, true})
            for (float size : {22.f, 40.f, 110.f}) {
                SCOPED_TRACE(std::string(s) + (bold ? " bold " : " ") + std::to_string(static_cast<int>(size)));
                const plat::Vec2 window = texts().measure(s, size, bold);
                const plat::Vec2 guess = estimate.measure(s, size, bold);
                EXPECT_LE(window.x, guess.x);
                EXPECT_LE(window.y, guess.y + 1.f);
                // So the size the estimate fits a box with fits it in the window too.
                const plat::Vec2 box{guess.x * 0.6f, guess.y};
                const float fitted = plat::fittedFontSize(estimate, s, size, bold, box, 1.f);
                const plat::Vec2 there = texts().measure(s, fitted, bold);
                EXPECT_LE(there.x, box.x + 1.f);
            }
}

}  // namespace
