#include "SdlBackend.h"

#include "PictureCache.h"
#include "SceneRenderer.h"
#include "SdlAudio.h"
#include "SdlInput.h"
#include "TextRenderer.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <thread>

namespace plat::sdl {

SdlBackend::SdlBackend(World& world, SdlOptions options) : world_(world), options_(std::move(options)) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_APP_NAME, "catcounter");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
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
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot make a renderer: ") + SDL_GetError();
        return;
    }
    PictureCache::Options po;
    po.budgetBytes = options_.pictureBudgetBytes;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    po.workers = options_.rasterThreads >= 0 ? options_.rasterThreads : (cores > 2 ? 2 : 1);
    pictures_ = std::make_unique<PictureCache>(renderer_, po);
    text_ = std::make_unique<TextRenderer>(renderer_);
    text_->open(FontFiles::find(options_.fontFile));
    scene_ = std::make_unique<SceneRenderer>(renderer_, *pictures_, *text_);
    input_ = std::make_unique<SdlInput>();
    input_->setTextInputWanted(false);
    audio_ = std::make_unique<SdlAudio>(world_.sounds());
    if (options_.sound) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) logWarning(std::string("no sound: ") + SDL_GetError());
        else audio_->open();
    }
    updateLetterbox();
    logInfo("window " + std::to_string(box_.windowWidth) + "x" + std::to_string(box_.windowHeight) + ", renderer " +
            rendererName());
}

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

void SdlBackend::updateLetterbox() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        ow = ww;
        oh = wh;
    }
    box_ = Letterbox::fit(ow, oh);
    scene_->setLetterbox(box_);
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
        const auto due = lastFrame_ + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(target));
        if (now < due) {
            std::this_thread::sleep_until(due);
            now = clock::now();
        }
    }
    double dt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (options_.fixedStep) return target;
    // A stall (a dragged window, a slow disk) must not jump the game forward by seconds.
    return std::clamp(dt, 1.0 / 1000.0, 0.1);
}

void SdlBackend::draw(World& world) {
    if (!ok()) return;
    if (!ownInput_) {
        input_->pump();
        input_->discardPlayerInput();
    }
    const bool fresh = input_->takeResized();
    if (fresh) updateLetterbox();
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    // A frame the same as the one on the window is neither drawn nor presented.
    const bool drawn = scene_->render(world, !fresh);
    input_->setTextInputWanted(scene_->textInputWanted());
    const auto t1 = clock::now();
    if (drawn) SDL_RenderPresent(renderer_);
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
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0) {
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
