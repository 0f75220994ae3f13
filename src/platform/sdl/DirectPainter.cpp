#include "platform/sdl/DirectPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::sdl {

namespace {
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

// The bit position of an 8-bit channel mask, or -1.
int shiftOf(Uint32 mask) {
    for (int s = 0; s <= 24; s += 8)
        if (mask == (0xFFu << s)) return s;
    return -1;
}

// Reading a streaming texture back must give what was written: that is what drawing from it
// in place relies on.
bool texturesReadInPlace(SDL_Renderer* renderer) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 2, 2);
    if (!t) return false;
    const Uint32 written[4] = {0x11223344u, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u};
    bool same = false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_UpdateTexture(t, nullptr, written, 2 * 4) == 0 && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        const auto* p = static_cast<const unsigned char*>(pixels);
        same = pitch >= 8 && std::memcmp(p, written, 8) == 0 && std::memcmp(p + pitch, written + 2, 8) == 0;
        SDL_UnlockTexture(t);
    }
    SDL_DestroyTexture(t);
    return same;
}

Rgba8 rgba(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }

// The user data of the textures made for the painter: its address is the mark.
void* painterMark() {
    static const char mark = 0;
    return const_cast<char*>(&mark);
}
}  // namespace

std::optional<PixelLayout> DirectPainter::layoutOf(Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_BYTESPERPIXEL(format) != 4 || SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) != SDL_TRUE) return {};
    PixelLayout l{shiftOf(r), shiftOf(g), shiftOf(b), a ? shiftOf(a) : -1};
    if (l.r < 0 || l.g < 0 || l.b < 0) return {};
    return l;
}

bool DirectPainter::canPaint(SDL_Renderer* renderer) {
    if (!isSoftware(renderer) || !SDL_RenderGetWindow(renderer)) return false;
    // The window's pixels must be ones the filler writes (32-bit, no locking), or every frame
    // would fall back to SDL, which blends the premultiplied textures made for the painter wrongly.
    SDL_Surface* s = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer));
    if (!s || SDL_MUSTLOCK(s) || !layoutOf(s->format->format)) return false;
    return texturesReadInPlace(renderer);
}

DirectPainter::DirectPainter(SDL_Renderer* renderer, int threads) : renderer_(renderer), usable_(canPaint(renderer)) {
    if (!usable_) return;
    // A share of the rows per core, up to four: more buys little on the partial frames.
    if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { workerLoop(i); });
}

DirectPainter::~DirectPainter() {
    if (ownTexture_) SDL_DestroyTexture(ownTexture_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void DirectPainter::workerLoop(int index) {
    uint64_t seen = 0;
    for (;;) {
        int shares = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
            shares = shares_;
        }
        if (index >= shares) continue;   // not needed this round
        paintShare(index, shares);
        {
            std::lock_guard lock(mutex_);
            --pending_;
        }
        finished_.notify_one();
    }
}

void DirectPainter::paintShare(int share, int shares) const {
    // The filler of the window, then one per open layer on top.
    std::vector<SpanFiller> fillers{SpanFiller(target_)};
    std::vector<const Op*> begun;
    fillers.back().setRowShare(shares, share);
    for (const Op& op : ops_) {
        switch (op.kind) {
            case Op::Kind::BeginLayer: {
                PixelTarget t;
                t.pixels = const_cast<uint32_t*>(layers_[static_cast<size_t>(op.layer)].data());
                t.width = op.clip.w;
                t.height = op.clip.h;
                t.stride = op.clip.w;
                t.x = op.clip.x;
                t.y = op.clip.y;
                t.keepsAlpha = true;
                fillers.emplace_back(t);
                fillers.back().setRowShare(shares, share);
                fillers.back().clear(op.clip, Rgba8{0, 0, 0, 0});
                begun.push_back(&op);
                break;
            }
            case Op::Kind::EndLayer: {
                if (begun.empty() || fillers.size() < 2) break;
                const Op& b = *begun.back();
                begun.pop_back();
                fillers.pop_back();
                const PixelSource src{layers_[static_cast<size_t>(b.layer)].data(), b.clip.w, b.clip.h, b.clip.w};
                SpanFiller& below = fillers.back();
                below.setClip(op.clip);
                below.blendLayer(src, b.clip.x, b.clip.y, op.color.a);
                break;
            }
            case Op::Kind::Clear:
                fillers.back().setClip(op.clip);
                fillers.back().clear(op.clip, op.color);
                break;
            case Op::Kind::Triangle:
                fillers.back().setClip(op.clip);
                fillers.back().triangle(op.v[0], op.v[1], op.v[2], op.textured ? &op.source : nullptr, op.color);
                break;
        }
    }
}

void DirectPainter::beginLayer(const SDL_Rect& rect) {
    if (!open_) return;
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&rect, &clip_, &inside)) inside = SDL_Rect{clip_.x, clip_.y, 0, 0};
    if (layersUsed_ == layers_.size()) layers_.emplace_back();
    paintedLayers_ = true;
    const int index = static_cast<int>(layersUsed_++);
    layers_[static_cast<size_t>(index)].assign(static_cast<size_t>(inside.w) * static_cast<size_t>(inside.h), 0u);
    Op op;
    op.kind = Op::Kind::BeginLayer;
    op.layer = index;
    op.clip = {inside.x, inside.y, inside.w, inside.h};
    ops_.push_back(op);
    openLayers_.push_back(index);
}

void DirectPainter::endLayer(Uint8 alpha) {
    if (!open_ || openLayers_.empty()) return;
    Op op;
    op.kind = Op::Kind::EndLayer;
    op.layer = openLayers_.back();
    op.clip = {clip_.x, clip_.y, clip_.w, clip_.h};
    op.color = Rgba8{255, 255, 255, alpha};
    ops_.push_back(op);
    openLayers_.pop_back();
}

void DirectPainter::flush() {
    if (ops_.empty()) return;
    // Small jobs are not worth waking the others for.
    int64_t rows = 0;
    for (const Op& op : ops_) rows += op.clip.h;
    const int shares = rows < 64 ? 1 : threads();
    if (shares > 1) {
        {
            std::lock_guard lock(mutex_);
            shares_ = shares;
            pending_ = shares - 1;
            ++round_;
        }
        wake_.notify_all();
    }
    paintShare(0, shares);
    if (shares > 1) {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return pending_ == 0; });
    }
    ops_.clear();
    if (openLayers_.empty()) layersUsed_ = 0;
}

namespace {
// Premultiplied ARGB8888 surfaces made by DirectPainter::premultiplied carry this mark in
// their user data field, so they are not premultiplied twice.
void* premultipliedMark() {
    static const char mark = 0;
    return const_cast<char*>(&mark);
}
}  // namespace

namespace {
// A new premultiplied ARGB8888 copy: converted by SDL (palettes and colour keys included),
// then premultiplied in place, since SDL premultiplies ARGB8888 only.
SDL_Surface* premultipliedCopy(SDL_Surface* surface) {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!out) return nullptr;
    if (SDL_MUSTLOCK(out) || SDL_PremultiplyAlpha(out->w, out->h, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch,
                                                  SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    out->userdata = premultipliedMark();
    return out;
}
}  // namespace

SDL_Surface* DirectPainter::premultiplied(SDL_Surface* surface) {
    if (!surface || surface->userdata == premultipliedMark()) return surface;
    SDL_Surface* out = premultipliedCopy(surface);
    SDL_FreeSurface(surface);
    return out;
}

SDL_Texture* DirectPainter::makeTexture(SDL_Renderer* renderer, SDL_Surface* surface, bool forPainter) {
    if (!surface) return nullptr;
    if (!forPainter) return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_Surface* own = nullptr;
    if (surface->userdata != premultipliedMark()) {
        own = premultipliedCopy(surface);   // the caller keeps its surface
        if (!own) return nullptr;
        surface = own;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (t && SDL_UpdateTexture(t, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (own) SDL_FreeSurface(own);
    if (t) SDL_SetTextureUserData(t, painterMark());
    return t;
}

bool DirectPainter::begin() {
    ops_.clear();
    openLayers_.clear();
    // A frame without layers gives their memory back (a screen-sized one is 8 MB at 1080 x 1920).
    if (!paintedLayers_) layers_.clear();
    paintedLayers_ = false;
    layersUsed_ = 0;
    open_ = false;
    offscreen_ = false;
    if (!usable_) return false;
    // Whatever SDL still has queued lands before our own writes.
    SDL_RenderFlush(renderer_);
    SDL_Surface* s = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
    if (!s || SDL_MUSTLOCK(s) || !s->pixels || s->pitch % 4 != 0) return beginOffscreen();
    const auto layout = layoutOf(s->format->format);
    if (!layout) return beginOffscreen();
    target_ = PixelTarget{static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, *layout};
    open_ = true;
    setClip(nullptr);
    return true;
}

bool DirectPainter::beginOffscreen() {
    ops_.clear();
    open_ = false;
    offscreen_ = false;
    if (!usable_) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (!ownTexture_ || ownW_ != w || ownH_ != h) {
        if (ownTexture_) SDL_DestroyTexture(ownTexture_);
        ownTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        ownW_ = ownTexture_ ? w : 0;
        ownH_ = ownTexture_ ? h : 0;
        if (!ownTexture_) return false;
        SDL_SetTextureBlendMode(ownTexture_, SDL_BLENDMODE_NONE);   // copied one to one
    }
    own_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
    SDL_RenderFlush(renderer_);
    target_ = PixelTarget{own_.data(), w, h, w, PixelLayout{}};   // the default layout is ARGB8888
    open_ = true;
    offscreen_ = true;
    setClip(nullptr);
    return true;
}

void DirectPainter::showOwnPixels() {
    flush();
    SDL_UpdateTexture(ownTexture_, nullptr, own_.data(), ownW_ * 4);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, ownTexture_, nullptr, nullptr);
    SDL_RenderFlush(renderer_);
}

void DirectPainter::end() {
    if (open_ && offscreen_) showOwnPixels();
    else if (open_) flush();
    ops_.clear();
    open_ = false;
    offscreen_ = false;
}

void DirectPainter::setClip(const SDL_Rect* clip) {
    if (!open_) return;
    clipped_ = clip != nullptr;
    clip_ = clip ? *clip : SDL_Rect{0, 0, target_.width, target_.height};
}

void DirectPainter::clear(const SDL_Rect& r, SDL_Color c) {
    if (!open_) return;
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&r, &clip_, &inside)) return;
    Op op;
    op.clip = {inside.x, inside.y, inside.w, inside.h};
    op.kind = Op::Kind::Clear;
    op.color = rgba(c);
    ops_.push_back(op);
}

void DirectPainter::runWithSdl(const DrawCommand& c, const SDL_Vertex* vertices) {
    // SDL can only draw on the window: inside a layer such a picture would land under the
    // layer's own pictures, so it sits out the fade.
    if (!openLayers_.empty()) return;
    // Offscreen, SDL draws over what is painted so far on the window, and the result is taken
    // back, so the commands keep their order there too.
    if (offscreen_) showOwnPixels();
    else flush();
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
    drawWithSdl(renderer_, c, vertices);
    // Drawn now, before the next command of ours writes over the same pixels.
    SDL_RenderFlush(renderer_);
    if (offscreen_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        // Unread, the frame goes on without this one command rather than without the rest.
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, own_.data(), ownW_ * 4);
    }
}

void DirectPainter::run(const DrawCommand& c, const SDL_Vertex* vertices) {
    if (!open_) return;
    Op op;
    op.clip = {clip_.x, clip_.y, clip_.w, clip_.h};
    op.color = rgba(c.color);
    if (c.texture) {
        // Only the textures made for the painter are premultiplied ARGB8888 and readable. A
        // streaming texture on the software renderer is its surface: the pixels stay where
        // they are until the texture is destroyed, which is never within a frame.
        Uint32 format = 0;
        int access = 0, w = 0, h = 0;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_GetTextureUserData(c.texture) != painterMark() || SDL_QueryTexture(c.texture, &format, &access, &w, &h) != 0 ||
            format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING ||
            SDL_LockTexture(c.texture, nullptr, &pixels, &pitch) != 0) {
            runWithSdl(c, vertices);
            return;
        }
        SDL_UnlockTexture(c.texture);
        op.textured = true;
        op.source = {static_cast<const uint32_t*>(pixels), w, h, pitch / 4};
    }
    auto add = [&](const SpanVertex& a, const SpanVertex& b, const SpanVertex& d) {
        op.v[0] = a;
        op.v[1] = b;
        op.v[2] = d;
        ops_.push_back(op);
    };
    if (c.geometry) {
        for (uint32_t k = 0; k + 2 < c.vertexCount; k += 3) {
            const SDL_Vertex* v = vertices + c.firstVertex + k;
            auto at = [](const SDL_Vertex& x) { return SpanVertex{x.position.x, x.position.y, x.tex_coord.x, x.tex_coord.y}; };
            add(at(v[0]), at(v[1]), at(v[2]));
        }
        return;
    }
    // A rectangle (possibly mirrored, possibly turned about its centre) as two triangles.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (op.textured && op.source.width > 0 && op.source.height > 0) {
        u0 = static_cast<float>(c.src.x) / static_cast<float>(op.source.width);
        v0 = static_cast<float>(c.src.y) / static_cast<float>(op.source.height);
        u1 = static_cast<float>(c.src.x + c.src.w) / static_cast<float>(op.source.width);
        v1 = static_cast<float>(c.src.y + c.src.h) / static_cast<float>(op.source.height);
    }
    if (c.flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (c.flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    SpanVertex q[4] = {{c.dst.x, c.dst.y, u0, v0},
                       {c.dst.x + c.dst.w, c.dst.y, u1, v0},
                       {c.dst.x + c.dst.w, c.dst.y + c.dst.h, u1, v1},
                       {c.dst.x, c.dst.y + c.dst.h, u0, v1}};
    if (c.angle != 0.0) {
        const double r = c.angle * 3.14159265358979323846 / 180.0, cs = std::cos(r), sn = std::sin(r);
        const double cx = c.dst.x + c.dst.w / 2.0, cy = c.dst.y + c.dst.h / 2.0;
        for (auto& p : q) {
            const double dx = p.x - cx, dy = p.y - cy;
            p.x = static_cast<float>(cx + dx * cs - dy * sn);   // clockwise on screen (y down)
            p.y = static_cast<float>(cy + dx * sn + dy * cs);
        }
    }
    add(q[0], q[1], q[2]);
    add(q[0], q[2], q[3]);
}

}  // namespace plat::sdl
