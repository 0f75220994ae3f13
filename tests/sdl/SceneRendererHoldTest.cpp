// The window's hold: while a picture the frame shows is still being rasterised, the window keeps
// the frame it shows, but only for a while; once that has run out the frames are drawn without
// the picture until it comes. The picture here is a named pipe, so it comes exactly when the
// test writes it, and the hold's clock is the test's own.
#include "platform/EngineFixture.h"

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/draw/Geometry.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace plat::sdl;

constexpr int kW = 540, kH = 960;

// A picture file that a reader waits on until the test writes it; written (and so released)
// at the latest when the test ends, so a worker blocked on it never keeps the test from ending.
class PipedPicture {
public:
    explicit PipedPicture(std::string file) : file_(std::move(file)) {
        std::filesystem::remove(file_);
        ok_ = ::mkfifo(file_.c_str(), 0600) == 0;
    }
    ~PipedPicture() {
        release(/*waitMs=*/0);
        std::filesystem::remove(file_);
    }
    bool ok() const { return ok_; }
    const std::string& file() const { return file_; }
    // Hands the reader a small square picture, once a reader has opened the pipe (waiting
    // up to a few seconds for one). False when nobody came to read it.
    bool release(int waitMs = 10000) {
        if (!ok_ || released_) return released_;
        int fd = -1;
        for (int waited = 0; (fd = ::open(file_.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO && waited < waitMs;
             ++waited)
            SDL_Delay(1);
        if (fd < 0) return false;
        released_ = true;
        ::fcntl(fd, F_SETFL, 0);
        const std::string svg =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"><rect width=\"64\" height=\"64\" "
            "fill=\"#3366cc\"/></svg>";
        const bool whole = ::write(fd, svg.data(), svg.size()) == static_cast<ssize_t>(svg.size());
        ::close(fd);
        return whole;
    }

private:
    std::string file_;
    bool ok_ = false;
    bool released_ = false;
};

class SceneRendererHold : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("hold", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        PictureCache::Options po;
        po.workers = 1;   // a screen-sized picture goes to the worker, which waits on the pipe
        pictures = std::make_unique<PictureCache>(renderer_, po);
        texts_ = std::make_unique<TextRenderer>(renderer_, 240, false);
        renderer = std::make_unique<SceneRenderer>(renderer_, *pictures, *texts_);
        renderer->setLetterbox(Letterbox::fit(kW, kH));
        renderer->setClock([this] { return now; });
        scene("Hold", [](plat::World& w) {
            auto& canvas = w.createObject("Canvas");
            canvas.addComponent<plat::Canvas>();
            // Something that moves every frame, below the pictures (which would hide it), so no
            // frame is the same as the last.
            auto& mover = canvas.createChild("Mover");
            mover.setSize({100, 100});
            mover.addComponent<plat::Image>().color = {1, 0, 0, 1};
        });
    }
    void TearDown() override {
        pipes_.clear();   // the worker gets its picture before the cache joins it
        renderer.reset();
        texts_.reset();
        pictures.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // An image over the upper half of the screen showing a piped picture (large enough to go
    // to the worker); inactive until the test shows it.
    PipedPicture& pipedImage(const std::string& name) {
        const std::string file = ::testing::TempDir() + "/hold_" + name + "_" + std::to_string(::getpid()) + ".svg";
        auto& pipe = *pipes_.emplace_back(std::make_unique<PipedPicture>(file));
        auto& o = object("Canvas").createChild(name);
        o.setSize({1080, 960});
        o.setLocalPosition({0, 480});
        auto& img = o.addComponent<plat::Image>();
        img.picture.path = "Images/" + name;
        img.picture.file = file;
        img.picture.naturalSize = {1080, 960};
        o.setActive(false);
        return pipe;
    }

    // One frame at the test's clock: the world steps, the window draws (or holds).
    bool frame(double at) {
        now = at;
        ++moved_;
        object("Mover").setLocalPosition({static_cast<float>(moved_ % 50), -600.f});
        backend.runFrames(1);
        return renderer->render(world, /*mayReuseWindow=*/true, /*mayHold=*/true);
    }

    double now = 0;
    std::unique_ptr<PictureCache> pictures;
    std::unique_ptr<SceneRenderer> renderer;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextRenderer> texts_;
    std::vector<std::unique_ptr<PipedPicture>> pipes_;
    int moved_ = 0;
};

TEST_F(SceneRendererHold, AHoldThatRanOutLetsTheFramesThroughUntilThePictureComes) {
    PipedPicture& wall = pipedImage("Wall");
    PipedPicture& panel = pipedImage("Panel");
    ASSERT_TRUE(wall.ok() && panel.ok()) << "cannot make a named pipe in " << ::testing::TempDir();
    ASSERT_TRUE(frame(0.0)) << "the first frame is always drawn";

    object("Wall").setActive(true);
    EXPECT_FALSE(frame(0.25)) << "a picture on its way holds the window";
    EXPECT_FALSE(frame(0.5));
    const double limit = SceneRenderer::kMaxHeldSeconds;
    EXPECT_TRUE(frame(0.25 + limit)) << "the hold ends at its limit";
    // The picture is still on its way: every frame from here on is drawn without it.
    int held = 0;
    for (int i = 1; i <= 90; ++i) held += !frame(0.25 + limit + i / 64.0);
    EXPECT_EQ(held, 0) << "of 90 frames after the hold ran out, held again";

    // The picture comes; a frame shows it whole.
    ASSERT_TRUE(wall.release()) << "the worker never read the picture";
    pictures->finishPending();
    double t = 4.0;
    ASSERT_TRUE(frame(t));
    EXPECT_EQ(pictures->missedThisFrame(), 0);

    // A new picture after that is worth a hold again, and that hold too has its limit.
    object("Panel").setActive(true);
    EXPECT_FALSE(frame(t += 0.25)) << "a later missing picture is held again";
    EXPECT_FALSE(frame(t + limit / 2));
    EXPECT_TRUE(frame(t + limit));
}

}  // namespace
