#include "Compositor.h"

#include <algorithm>
#include <cstring>

namespace plat::sdl {

namespace {
constexpr int kFramesBeforeBaking = 3;   // a prefix must hold this long before it is baked

bool sameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && sameColor(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}
}  // namespace

Compositor::Compositor(SDL_Renderer* renderer) : renderer_(renderer) {
    enabled_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

Compositor::~Compositor() {
    if (baked_) SDL_DestroyTexture(baked_);
}

void Compositor::begin(const SDL_Rect& screen, SDL_Color background, int w, int h) {
    last_.swap(commands_);
    lastVertices_.swap(vertices_);
    commands_.clear();
    vertices_.clear();
    lastScreen_ = screen_;
    lastBackground_ = background_;
    screen_ = screen;
    background_ = background;
    outW_ = w;
    outH_ = h;
}

bool Compositor::sameCommand(size_t i) const {
    if (i >= last_.size() || i >= commands_.size()) return false;
    const DrawCommand& a = commands_[i];
    const DrawCommand& b = last_[i];
    if (a.texture != b.texture || a.geometry != b.geometry || !sameColor(a.color, b.color)) return false;
    if (!a.geometry)
        return a.flip == b.flip && sameRect(a.dst, b.dst) && a.src.x == b.src.x && a.src.y == b.src.y && a.src.w == b.src.w &&
               a.src.h == b.src.h;
    if (a.vertexCount != b.vertexCount) return false;
    for (uint32_t k = 0; k < a.vertexCount; ++k)
        if (!sameVertex(vertices_[a.firstVertex + k], lastVertices_[b.firstVertex + k])) return false;
    return true;
}

void Compositor::clearScreen() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
    SDL_RenderFillRect(renderer_, &screen_);
    SDL_RenderSetClipRect(renderer_, &screen_);
}

void Compositor::run(size_t from, size_t to) {
    for (size_t i = from; i < to && i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        if (c.geometry) {
            if (c.texture) {
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            }
            SDL_RenderGeometry(renderer_, c.texture, vertices_.data() + c.firstVertex, static_cast<int>(c.vertexCount), nullptr, 0);
        } else if (!c.texture) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer_, &c.dst);
        } else {
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
        }
    }
}

bool Compositor::finish(bool texturesChanged, bool mayReuseWindow) {
    stats_ = {};
    stats_.commands = commands_.size();
    const bool frameSame = !texturesChanged && std::memcmp(&screen_, &lastScreen_, sizeof screen_) == 0 &&
                           sameColor(background_, lastBackground_) && outW_ == bakedW_ && outH_ == bakedH_;
    size_t common = 0;
    if (frameSame)
        while (common < commands_.size() && sameCommand(common)) ++common;
    if (common >= stableLength_ && stableLength_ > 0) ++stableFrames_;
    else stableFrames_ = 0;
    stableLength_ = common;

    if (mayReuseWindow && frameSame && common == commands_.size() && common == last_.size() && presented_) {
        stats_.reused = true;
        stats_.cached = common;
        return false;
    }
    presented_ = true;
    if (!enabled_) {
        clearScreen();
        run(0, commands_.size());
        return true;
    }
    if (bakedCount_ > common) bakedCount_ = 0;   // something inside the baked part changed
    if (outW_ != bakedW_ || outH_ != bakedH_) {
        if (baked_) SDL_DestroyTexture(baked_);
        baked_ = nullptr;
        bakedCount_ = 0;
        bakedW_ = outW_;
        bakedH_ = outH_;
    }
    // Bake a longer prefix once it has held for a few frames.
    if (common > bakedCount_ && stableFrames_ >= kFramesBeforeBaking) {
        if (!baked_) {
            baked_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
            if (baked_) {
                // Copied one to one: no blending, no filtering.
                SDL_SetTextureBlendMode(baked_, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(baked_, SDL_ScaleModeNearest);
            }
        }
        if (baked_ && SDL_SetRenderTarget(renderer_, baked_) == 0) {
            clearScreen();
            run(0, common);
            SDL_SetRenderTarget(renderer_, nullptr);
            bakedCount_ = common;
            stats_.baked = true;
        } else {
            enabled_ = false;   // no render targets after all: draw everything every frame
            bakedCount_ = 0;
        }
    }
    if (bakedCount_ > 0 && baked_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, baked_, nullptr, nullptr);
        SDL_RenderSetClipRect(renderer_, &screen_);
        stats_.cached = bakedCount_;
        run(bakedCount_, commands_.size());
    } else {
        clearScreen();
        run(0, commands_.size());
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
}

}  // namespace plat::sdl
