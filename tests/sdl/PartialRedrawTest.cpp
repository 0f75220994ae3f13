// The software path's partial redraw over a real play session: every frame the game scene is
// drawn as the window draws it (only what changed, nothing that lies under an unchanged opaque
// picture), and beside it, in a second window, whole from scratch; the two must hold the same
// pixels. The session goes through what moves on the play screen: the cats walking in, a can
// opened with its payout rising, the paw coming down and taking the can with the last heart,
// and the game-over dialog popping up and held while the served cat breathes behind it.
#include "app/CommandLine.h"
#include "app/Headless.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/DirectPainter.h"
#include "platform/draw/Geometry.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextRenderer.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace plat::sdl;

constexpr int kW = 540, kH = 960;   // the default window

// A hidden window on SDL's software renderer with the game's own scene renderer.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<PictureCache> pictures;
    std::unique_ptr<TextRenderer> texts;
    std::unique_ptr<SceneRenderer> scene;

    bool open(const FontFiles& fonts) {
        window = SDL_CreateWindow("redraw", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer || !DirectPainter::canPaint(renderer)) return false;
        PictureCache::Options po;
        po.workers = 0;   // every picture at once: both windows always have the same ones
        po.painterTextures = true;
        pictures = std::make_unique<PictureCache>(renderer, po);
        texts = std::make_unique<TextRenderer>(renderer, 240, true);
        if (!texts->open(fonts)) return false;
        scene = std::make_unique<SceneRenderer>(renderer, *pictures, *texts);
        scene->setLetterbox(Letterbox::fit(kW, kH));
        return true;
    }
    std::vector<Uint32> pixels() const {
        std::vector<Uint32> out(static_cast<size_t>(kW) * kH);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4);
        return out;
    }
    ~Window() {
        scene.reset();
        texts.reset();
        pictures.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// The world's renderer for the test: draws each frame into both windows and compares them.
class TwoWindows final : public plat::Renderer {
public:
    TwoWindows(Window& partial, Window& whole) : partial_(partial), whole_(whole) {
        whole_.scene->compositor().setEnabled(false);
    }
    void draw(plat::World& world) override {
        ++frames;
        const bool drawn = partial_.scene->render(world, /*mayReuseWindow=*/true);
        const auto& st = partial_.scene->compositor().stats();
        if (!drawn && st.hidden) ++hidden;
        if (drawn) dirtyShares.push_back(st.dirtyShare);
        whole_.scene->render(world);
        const auto a = partial_.pixels(), b = whole_.pixels();
        if (a == b) return;
        if (mismatches++ > 0) return;
        firstMismatch = frames;
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && n++ == 0)
                firstPixel = "(" + std::to_string(i % kW) + ", " + std::to_string(i / kW) + ")";
        firstPixel += ", " + std::to_string(n) + " pixels differ";
    }
    int frames = 0, hidden = 0, mismatches = 0, firstMismatch = -1;
    std::string firstPixel;
    std::vector<double> dirtyShares;

private:
    Window& partial_;
    Window& whole_;
};

}  // namespace

TEST(SdlPartialRedraw, APlaySessionRedrawnInPartsLooksLikeItDrawnWhole) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const FontFiles fonts = FontFiles::find();
    if (fonts.regular.empty()) {
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no font installed (fonts-nanum)";
    }
    {
        Window partial, whole;
        ASSERT_TRUE(partial.open(fonts) && whole.open(fonts)) << "no software window: " << SDL_GetError();

        const std::string dir = ::testing::TempDir() + "/sdl_partial_redraw_" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        // Fresh store records, as a program starting up has (other tests here played before).
        PlayerData::resetStorage();
        ItemData::resetStorage();
        plat::World world;
        plat::HeadlessBackend backend(world);
        CommandLine cl;
        cl.dataDir = dir;
        cl.seed = 3;
        cl.scene = "GameScene";
        std::ostringstream err;
        ASSERT_TRUE(prepareWorld(world, cl, err)) << err.str();
        TwoWindows both(partial, whole);
        const plat::Devices headless = world.devices();
        auto devices = headless;
        devices.renderer = &both;
        world.setDevices(devices);

        plat::Driver driver(world, backend);
        auto run = [&](const std::string& script) {
            std::istringstream in(script);
            std::ostringstream out, errors;
            ASSERT_EQ(driver.runScript(in, out, errors), 0) << errors.str();
        };
        // The tutorial skipped, the cats walk in, the first can is opened and paid.
        run("frames 20\nclick SkipButton\nwait-tag CanRing 20\nseconds 0.5\ntap-tag CanRing\nseconds 1\n"
            "wait-tag CanRing 20\n");
        // One heart left: the paw takes the next can with it, and the game-over dialog opens.
        PlayerData::getPlayer().Life = 1;
        const int beforeOver = both.hidden;
        run("seconds 17\n");
        plat::SceneObject* over = world.find("GameOverPopup");
        ASSERT_NE(over, nullptr);
        EXPECT_TRUE(over->activeInHierarchy()) << "the paw did not end the run within the stretch";

        EXPECT_EQ(both.mismatches, 0) << "first differing frame: " << both.firstMismatch << " of " << both.frames << " at "
                                    << both.firstPixel;
        // The redraw was partial, and while the dialog was held the cat's breathing behind its
        // panel was left unpainted.
        ASSERT_FALSE(both.dirtyShares.empty());
        std::sort(both.dirtyShares.begin(), both.dirtyShares.end());
        EXPECT_LT(both.dirtyShares[both.dirtyShares.size() / 2], 0.5);
        EXPECT_GT(both.hidden - beforeOver, 60);
        world.setDevices(headless);
        std::filesystem::remove_all(dir);
    }
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
