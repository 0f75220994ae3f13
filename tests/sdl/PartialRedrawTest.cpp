// The software path's partial redraw over a real play session: every frame the game scene is
// drawn as the window draws it (only what changed, nothing that lies under an unchanged opaque
// picture), and beside it, in a second window, whole from scratch; the two must hold the same
// pixels. The session goes through what moves on the play screen: the cats walking in, a can
// opened with its payout rising, the paw coming down and taking the can with the last heart,
// and the game-over dialog popping up and held while the served cat breathes behind it. It is
// played in the default window and in a phone's, taller than the reference screen, where the
// art that carries the room on past it is drawn from rasters of the part the window shows.
//
// And those parts against whole rasters: the title and the play scene in tall windows, drawn
// from parts and from whole pictures, must look the same while far fewer pixels stay resident.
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace plat::sdl;

struct Size {
    int w = 0, h = 0;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// A hidden window on SDL's software renderer with the game's own scene renderer.
struct Window {
    int width = 0, height = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<PictureCache> pictures;
    std::unique_ptr<TextRenderer> texts;
    std::unique_ptr<SceneRenderer> scene;

    bool open(const FontFiles& fonts, Size size, bool parts = true) {
        width = size.w;
        height = size.h;
        window = SDL_CreateWindow("redraw", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer || !DirectPainter::canPaint(renderer)) return false;
        PictureCache::Options po;
        po.workers = 0;   // every picture at once: both windows always have the same ones
        po.painterTextures = true;
        po.parts = parts;
        pictures = std::make_unique<PictureCache>(renderer, po);
        texts = std::make_unique<TextRenderer>(renderer, 240, true);
        if (!texts->open(fonts)) return false;
        scene = std::make_unique<SceneRenderer>(renderer, *pictures, *texts);
        scene->setLetterbox(Letterbox::fit(width, height));
        return true;
    }
    std::vector<Uint32> pixels() const {
        std::vector<Uint32> out(static_cast<size_t>(width) * height);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4);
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
                firstPixel = "(" + std::to_string(i % static_cast<size_t>(partial_.width)) + ", " +
                             std::to_string(i / static_cast<size_t>(partial_.width)) + ")";
        firstPixel += ", " + std::to_string(n) + " pixels differ";
    }
    int frames = 0, hidden = 0, mismatches = 0, firstMismatch = -1;
    std::string firstPixel;
    std::vector<double> dirtyShares;

private:
    Window& partial_;
    Window& whole_;
};

// SDL's video and the fonts, for the length of a test.
class SdlPartialRedraw : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        fonts = FontFiles::find();
        if (fonts.regular.empty()) GTEST_SKIP() << "no font installed (fonts-nanum)";
    }
    void TearDown() override {
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    FontFiles fonts;
};

// The program's own start on a fresh data directory (seed 3) in the scene, seen through a window
// of the size and drawn by `renderer` (the world's headless devices kept in `headless`, to be put
// back): fresh store records, as a program starting up has (other tests here played before).
void startProgram(plat::World& world, const std::string& dir, const char* scene, Size size, plat::Renderer& renderer,
                  plat::Devices& headless) {
    std::filesystem::remove_all(dir);
    PlayerData::resetStorage();
    ItemData::resetStorage();
    CommandLine cl;
    cl.dataDir = dir;
    cl.seed = 3;
    cl.scene = scene;
    std::ostringstream err;
    ASSERT_TRUE(prepareWorld(world, cl, err)) << err.str();
    world.setScreenView(Letterbox::fit(size.w, size.h).view);
    headless = world.devices();
    auto devices = headless;
    devices.renderer = &renderer;
    world.setDevices(devices);
}

std::string sizeName(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

}  // namespace

TEST_P(SdlPartialRedraw, APlaySessionRedrawnInPartsLooksLikeItDrawnWhole) {
    const Size size = GetParam();
    {
        Window partial, whole;
        ASSERT_TRUE(partial.open(fonts, size) && whole.open(fonts, size)) << "no software window: " << SDL_GetError();

        const std::string dir = ::testing::TempDir() + "/sdl_partial_redraw_" + std::to_string(::getpid());
        plat::World world;
        plat::HeadlessBackend backend(world);
        TwoWindows both(partial, whole);
        plat::Devices headless;
        ASSERT_NO_FATAL_FAILURE(startProgram(world, dir, "GameScene", size, both, headless));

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
}

// The default window (exactly the reference screen's shape) and a phone's, taller than it.
INSTANTIATE_TEST_SUITE_P(Windows, SdlPartialRedraw, ::testing::Values(Size{540, 960}, Size{412, 915}), sizeName);


namespace {

// Draws each frame into a window whose pictures far larger than it are rasterised in part and
// into one that rasterises every picture whole, both repainted whole, and compares them.
class PartsAndWhole final : public plat::Renderer {
public:
    PartsAndWhole(Window& parts, Window& whole) : parts_(parts), whole_(whole) {
        parts_.scene->compositor().setEnabled(false);
        whole_.scene->compositor().setEnabled(false);
    }
    void draw(plat::World& world) override {
        ++frames;
        parts_.scene->render(world);
        whole_.scene->render(world);
        const auto a = parts_.pixels(), b = whole_.pixels();
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i]) continue;
            ++differing;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((a[i] >> shift) & 255u) - static_cast<int>((b[i] >> shift) & 255u));
                if (d > worst) {
                    worst = d;
                    worstAt = "frame " + std::to_string(frames) + " (" + std::to_string(i % static_cast<size_t>(parts_.width)) +
                              ", " + std::to_string(i / static_cast<size_t>(parts_.width)) + ")";
                }
            }
        }
        pixels += static_cast<int64_t>(a.size());
    }
    int frames = 0, worst = 0;
    int64_t differing = 0, pixels = 0;
    std::string worstAt;

private:
    Window& parts_;
    Window& whole_;
};

struct TallCase {
    Size size;
    const char* scene;
    const char* script;
};

class SdlPictureParts : public SdlPartialRedraw {};

}  // namespace

TEST_P(SdlPictureParts, ATallWindowDrawnFromPartsLooksLikeItDrawnFromWholePictures) {
    const Size size = GetParam();
    // The title (the shop street, its cats and cans at the counter) and the play scene (the
    // room, the counter and the tablecloth, the cats walking in).
    const TallCase cases[] = {{size, "Title", "frames 30\n"},
                              {size, "GameScene", "frames 20\nclick SkipButton\nseconds 1.5\n"}};
    for (const TallCase& c : cases) {
        SCOPED_TRACE(c.scene);
        Window parts, whole;
        ASSERT_TRUE(parts.open(fonts, c.size, true) && whole.open(fonts, c.size, false)) << "no software window: " << SDL_GetError();
        const std::string dir = ::testing::TempDir() + "/sdl_picture_parts_" + std::to_string(::getpid());
        plat::World world;
        plat::HeadlessBackend backend(world);
        PartsAndWhole both(parts, whole);
        plat::Devices headless;
        ASSERT_NO_FATAL_FAILURE(startProgram(world, dir, c.scene, c.size, both, headless));
        plat::Driver driver(world, backend);
        std::istringstream in(c.script);
        std::ostringstream out, errors;
        ASSERT_EQ(driver.runScript(in, out, errors), 0) << errors.str();
        world.setDevices(headless);
        std::filesystem::remove_all(dir);

        ASSERT_GT(both.frames, 0);
        // The same texels, stepped to from another edge: the filter's weights may round apart
        // by a step here and there, and nothing more.
        EXPECT_LE(both.worst, 2) << "at " << both.worstAt;
        EXPECT_LT(static_cast<double>(both.differing), 0.01 * static_cast<double>(both.pixels));
        std::printf("[ parts ] %s %dx%d: %lld of %lld pixels differ, worst %d; resident %.1f MB against %.1f MB\n", c.scene,
                    c.size.w, c.size.h, static_cast<long long>(both.differing), static_cast<long long>(both.pixels), both.worst,
                    static_cast<double>(parts.pictures->residentBytes()) / 1048576.0,
                    static_cast<double>(whole.pictures->residentBytes()) / 1048576.0);
        // The wide art is most of what a tall window keeps resident; in part, far less of it.
        EXPECT_LT(static_cast<double>(parts.pictures->residentBytes()), 0.7 * static_cast<double>(whole.pictures->residentBytes()));
    }
}

// A phone's window and a tall desktop one, both taller than the reference screen.
INSTANTIATE_TEST_SUITE_P(TallWindows, SdlPictureParts, ::testing::Values(Size{412, 915}, Size{1080, 2000}), sizeName);
