#pragma once
// The SDL2 desktop backend: a resizable window showing the 1080 x 1920 reference screen
// letterboxed, the renderer, text, pictures, input and sound. Like the headless backend it
// installs itself as the world's devices:
//
//   plat::World world;
//   plat::sdl::SdlBackend sdl(world, {});          // opens the window
//   if (!sdl.ok()) { ... sdl.error() ... }
//   sdl.install();                                 // clock, input, renderer, audio, fonts
//   while (!sdl.quitRequested() && !world.app().quitRequested()) world.step();
//
// With install(false) the clock and the input stay with whoever set them (a script driving
// the window through the headless backend), and only the drawing, sound and fonts are SDL's.
#include "platform/draw/Geometry.h"
#include "platform/Device.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace plat {
class World;
}

namespace plat::sdl {

class PictureCache;
class SceneRenderer;
class SdlAudio;
class SdlInput;
class TextRenderer;

struct SdlOptions {
    int width = 540;              // window size in screen units
    int height = 960;
    bool fullscreen = false;      // desktop-sized, letterboxed
    bool hidden = false;          // no window shown (tests that only need the renderer)
    bool capFrameRate = true;     // wait for the target frame rate between frames
    bool fixedStep = false;       // every frame lasts exactly 1/target seconds (recordings replay exactly)
    bool sound = true;
    std::string fontFile;         // empty: CATCOUNTER_FONT or the system's Nanum Gothic
    int rasterThreads = -1;       // -1: one or two, by the processor count
    size_t pictureBudgetBytes = 0;   // 0: four screens' worth of window pixels (at least 16 MB)
    // SDL's render driver ("software", "opengl", "opengles2", ...); empty or "auto": the GPU
    // one, unless OpenGL turns out to be a software rasteriser (Mesa's llvmpipe, as under Xvfb),
    // where SDL's software renderer drawing into the window is much cheaper.
    std::string renderer;
    std::string title = "catcounter";
};

class SdlBackend : public Clock, public Renderer, public Vibration {
public:
    SdlBackend(World& world, SdlOptions options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool ok() const { return window_ && renderer_; }
    const std::string& error() const { return error_; }

    // Becomes the world's devices. ownClockAndInput false: keeps the world's clock and input.
    void install(bool ownClockAndInput = true);

    // --- device interfaces
    double nextFrameSeconds(int targetFrameRate) override;
    void draw(World& world) override;
    void vibrate() override;

    // The window was closed (or the system asked the program to quit).
    bool quitRequested() const;
    // Draws the current state with every picture rasterised and writes it as PNG (or BMP
    // when the name ends in .bmp). False, logged, when it cannot.
    bool saveScreenshot(const std::string& file);

    SdlInput& input() { return *input_; }
    SdlAudio& audio() { return *audio_; }
    TextRenderer& text() { return *text_; }
    PictureCache& pictures() { return *pictures_; }
    SceneRenderer& scene() { return *scene_; }
    const Letterbox& letterbox() const { return box_; }
    SDL_Renderer* renderer() const { return renderer_; }
    std::string rendererName() const;

    int64_t framesDrawn() const { return framesDrawn_; }   // frames the game asked to draw
    int64_t framesPresented() const { return framesPresented_; }   // of those, sent to the window
    // Waits for the target frame rate between frames from now on (or not).
    void setCapFrameRate(bool on) { options_.capFrameRate = on; }
    // Seconds the last frame spent drawing and presenting (benchmarks split the frame with it).
    double lastRenderSeconds() const { return lastRender_; }
    double lastPresentSeconds() const { return lastPresent_; }
    // Called after every frame is presented (benchmarks time frames with it).
    std::function<void()> afterPresent;

    // Bytes of texture pixels the picture cache keeps for a window of this many pixels.
    static size_t pictureBudgetFor(int outputWidth, int outputHeight);

private:
    void updateLetterbox();
    bool makeRenderer();
    void present();

    World& world_;
    SdlOptions options_;
    std::string error_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<PictureCache> pictures_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SdlAudio> audio_;
    Letterbox box_;
    bool ownInput_ = true;
    int64_t framesDrawn_ = 0;
    int64_t framesPresented_ = 0;
    double lastRender_ = 0, lastPresent_ = 0;
    bool firstFrame_ = true;
    std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace plat::sdl
