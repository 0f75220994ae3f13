/*
 * Opens one SDL window and runs the game's drawing, sound, input and frame timing on it. The
 * constructor builds everything in dependency order and records a failure in an error string, so a
 * caller checks ok() before install() hands the pieces to the world. After that the world drives
 * it: nextFrameSeconds() paces a frame, and draw() takes up resizes and delayed sounds, renders,
 * and presents only when something was drawn. Window size, output size and letterbox are shared
 * state, refreshed together after a resize.
 */
#include "platform/sdl/SdlBackend.h"

#include "platform/sdl/PictureCache.h"
#include "platform/sdl/DirectPainter.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace plat::sdl {

// Each failure fills error_ and returns early. The window or the renderer is then still null, so
// ok() is false, and the destructor releases only what was reached.
SdlBackend::SdlBackend(World& world, SdlOptions options) : world_(world), options_(std::move(options)) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_APP_NAME, "catcounter");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Audio is left out here and started separately by SdlAudio::start(), so a machine without a
    // sound device still gets its window.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    sdlStarted_ = true;
    if (TTF_Init() != 0) {
        error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options_.width, 1), std::max(options_.height, 1), flags);
    if (!window_) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 135, 240);
    if (!makeRenderer()) {
        error_ = std::string("cannot make a renderer: ") + SDL_GetError();
        return;
    }
    // On the software renderer our own painter draws the frames, from textures made for it.
    const bool painter = DirectPainter::canPaint(renderer_);
    PictureCache::Options po;
    po.painterTextures = painter;
    po.budgetBytes = options_.pictureBudgetBytes ? options_.pictureBudgetBytes : pictureBudgetFor(options_.width, options_.height);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // A negative rasterThreads picks by core count: 4 cores give two workers, 2 cores give one,
    // and an unknown count (reported as 0) is raised to 1 and gives one. Zero or more is passed on
    // as given.
    po.workers = options_.rasterThreads >= 0 ? options_.rasterThreads : (cores > 2 ? 2 : 1);
    pictures_ = std::make_unique<PictureCache>(renderer_, po);
    text_ = std::make_unique<TextRenderer>(renderer_, 240, painter);
    text_->open(FontFiles::find(options_.fontFile));
    scene_ = std::make_unique<SceneRenderer>(renderer_, *pictures_, *text_);
    input_ = std::make_unique<SdlInput>();
    input_->setTextInputWanted(false);
    // Made even when sound is off, so that audio() and install() have an object to hand out; until
    // its mixer is open, its operations return at once.
    audio_ = std::make_unique<SdlAudio>(world_.sounds());
    // The clips render behind the first frames (also without sound: the game times by their lengths).
    world_.sounds().warmUp();
    if (options_.sound) audio_->start();
    // Has to come after the pictures, scene and input exist, because it writes to all three; the
    // log line below also reads the box it computes.
    updateLetterbox();
    logInfo("window " + std::to_string(box_.windowWidth) + "x" + std::to_string(box_.windowHeight) + ", renderer " +
            rendererName());
}

namespace {
// The OpenGL implementation's own name, for the current context.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through SDL at run time, so it needs the context of a renderer already created. A
    // failed lookup yields an empty name, which matches no software rasteriser and keeps the
    // current renderer.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = get ? get(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Without a DRI render node OpenGL can only be a software rasteriser.
bool gpuDevicePresent() {
    // With the error code, a missing /dev/dri gives an empty listing instead of an exception, and
    // the answer is false. An entry such as renderD128 counts; card0 does not.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

bool softwareRasteriser(const std::string& glName) {
    for (const char* n : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (glName.find(n) != std::string::npos) return true;
    return false;
}
}  // namespace

bool SdlBackend::makeRenderer() {
    const std::string& want = options_.renderer;
    const bool automatic = want.empty() || want == "auto";
    auto software = [this] {
        // The window's pixels themselves, not a GPU texture standing in for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        return renderer_ != nullptr;
    };
    if (want == "software") return software();
#ifdef __linux__
    if (automatic && !gpuDevicePresent()) {
        // Decided without opening OpenGL at all: its driver alone would hold some 60 MB.
        logInfo("no GPU device: drawing with the software renderer");
        return software();
    }
#endif
    // A driver asked for by name must match exactly, and if it cannot be created the whole call
    // fails without a substitute. Only an unknown name falls through to the accelerated choice,
    // and it then skips the llvmpipe check.
    if (!automatic) {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && want == info.name) {
                renderer_ = SDL_CreateRenderer(window_, i, 0);
                if (!renderer_) return false;
                return true;
            }
        }
        logWarning("no render driver " + want + "; choosing one");
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ && automatic && rendererName().rfind("opengl", 0) == 0) {
        // Measured under Xvfb at 1080 x 1920: llvmpipe spends most of a frame copying the kept
        // frame to the back buffer and presenting it whole, and its driver doubles the memory;
        // the software renderer redraws and sends only the regions that changed.
        const std::string gl = glRendererName();
        if (softwareRasteriser(gl)) {
            logInfo("OpenGL is " + gl + ": drawing with the software renderer instead");
            // SDL allows one renderer per window, so the OpenGL one must go before the software
            // one is created.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            return software();
        }
    }
    return renderer_ || software();
}

// Four screens at 4 bytes a pixel, but at least 16 MiB: 1080 x 1920 gives 33,177,600 bytes, while
// 540 x 960 would give 8,294,400 and is raised to 16,777,216.
size_t SdlBackend::pictureBudgetFor(int w, int h) {
    // What one screen shows, with room for a panel over the play area and a scene change.
    const size_t screens = 4u * static_cast<size_t>(std::max(w, 1)) * static_cast<size_t>(std::max(h, 1)) * 4u;
    return std::max<size_t>(screens, 16u << 20);
}

void SdlBackend::present() {
    const Compositor& c = scene_->compositor();
    if (!c.drawsOnWindow()) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer drew into the window's pixels: send only what changed.
    SDL_RenderFlush(renderer_);
    // An empty list, or a failed partial update, sends the whole surface instead.
    const auto& rs = c.presentRegions();
    if (rs.empty() || SDL_UpdateWindowSurfaceRects(window_, rs.data(), static_cast<int>(rs.size())) != 0)
        SDL_UpdateWindowSurface(window_);
}

// The world drops its device pointers first, if they are still ours. The scene goes before the
// text and pictures it refers to, those before the renderer that owns their textures, and SDL
// itself last.
SdlBackend::~SdlBackend() {
    if (world_.devices().renderer == this) world_.setDevices(Devices{});
    audio_.reset();
    scene_.reset();
    text_.reset();
    pictures_.reset();
    input_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
}

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "?";
    return info.name;
}

// Needs ok(), since text_ is used unchecked. It starts from the world's current devices, so
// whatever is not replaced stays: clock and input when the argument is false, fonts when no font
// could be opened.
void SdlBackend::install(bool ownClockAndInput) {
    Devices d = world_.devices();
    ownInput_ = ownClockAndInput;
    if (ownClockAndInput) {
        d.clock = this;
        d.input = input_.get();
    }
    d.renderer = this;
    d.audio = audio_.get();
    d.vibration = this;
    if (text_->ready()) d.fonts = text_.get();
    world_.setDevices(d);
}

// Window units and output pixels can differ on a high-density display. The box is fitted in
// pixels, and the input gets the ratio to convert: a window 540 wide with 1080 pixels of output
// gives 2. A budget set in the options is left alone.
void SdlBackend::updateLetterbox() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        ow = ww;
        oh = wh;
    }
    box_ = Letterbox::fit(ow, oh);
    if (!options_.pictureBudgetBytes) pictures_->setBudgetBytes(pictureBudgetFor(ow, oh));
    scene_->setLetterbox(box_);
    world_.setScreenView(box_.view);
    input_->setWindowSize(ww, wh);
    input_->setLetterbox(box_, ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.f);
}

double SdlBackend::nextFrameSeconds(int fps) {
    using clock = std::chrono::steady_clock;
    fps = fps > 0 ? fps : 60;
    const double target = 1.0 / fps;
    auto now = clock::now();
    if (firstFrame_) {
        firstFrame_ = false;
        lastFrame_ = now;
        return target;
    }
    if (options_.capFrameRate) {
        // Due time counts from the previous frame's actual time, not from a fixed schedule, so a
        // late frame is not made up for by shorter ones after it.
        const auto due = lastFrame_ + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(target));
        if (now < due) {
            std::this_thread::sleep_until(due);
            now = clock::now();
        }
    }
    double dt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    // The wait above still applies; only the reported step is fixed.
    if (options_.fixedStep) return target;
    // A stall (a dragged window, a slow disk) must not jump the game forward by seconds.
    return std::clamp(dt, 1.0 / 1000.0, 0.1);
}

void SdlBackend::draw(World& world) {
    if (!ok()) return;
    // When someone else supplies the input, the window's events still have to be pumped here for
    // resizing and closing to work, but the player's input from them is thrown away.
    if (!ownInput_) {
        input_->pump();
        input_->discardPlayerInput();
    }
    // After a resize both flags are false, so the frame cannot be held back as unchanged.
    const bool fresh = input_->takeResized();
    if (fresh) updateLetterbox();
    if (audio_) audio_->update();
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    // A frame the same as the one on the window is neither drawn nor presented.
    const bool drawn = scene_->render(world, !fresh, /*mayHold=*/!fresh);
    input_->setTextInputWanted(scene_->textInputWanted());
    const auto t1 = clock::now();
    if (drawn) {
        present();
        ++framesPresented_;
    }
    // A held frame still updates the timings, counts in framesDrawn_ and calls afterPresent; only
    // framesPresented_ skips it.
    lastRender_ = std::chrono::duration<double>(t1 - t0).count();
    lastPresent_ = std::chrono::duration<double>(clock::now() - t1).count();
    ++framesDrawn_;
    if (afterPresent) afterPresent();
}

void SdlBackend::vibrate() { logOnce(LogLevel::Debug, "sdl-vibrate", "vibrate: the desktop has no motor"); }

bool SdlBackend::quitRequested() const { return input_ && input_->quitRequested(); }

bool SdlBackend::saveScreenshot(const std::string& file) {
    if (!ok()) return false;
    if (input_->takeResized()) updateLetterbox();
    pictures_->finishPending();
    scene_->render(world_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool done = false;
    // Read before presenting, because the back buffer's contents are not dependable afterwards.
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0) {
        // The ending is compared case-sensitively, so shot.bmp is written as BMP and shot.BMP as
        // PNG.
        const bool bmp = file.size() > 4 && file.compare(file.size() - 4, 4, ".bmp") == 0;
        done = (bmp ? SDL_SaveBMP(s, file.c_str()) : IMG_SavePNG(s, file.c_str())) == 0;
    }
    if (!done) logError("cannot write the screenshot " + file + ": " + SDL_GetError());
    else logInfo("screenshot " + file);
    if (s) SDL_FreeSurface(s);
    SDL_RenderPresent(renderer_);
    return done;
}

}  // namespace plat::sdl
