#include "platform/sdl/Compositor.h"

#include "platform/sdl/DirectPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace plat::sdl {

namespace {
void mix(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

double area(const SDL_Rect& r) { return static_cast<double>(r.w) * r.h; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}
}  // namespace

namespace {
double overlap(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect i;
    return SDL_IntersectRect(&a, &b, &i) ? area(i) : 0.0;
}

// Pixels the bounding rectangle of a and b would redraw that neither needs.
double waste(const SDL_Rect& a, const SDL_Rect& b) { return area(unite(a, b)) - (area(a) + area(b) - overlap(a, b)); }

// b less a, as up to four rectangles (above, below, left, right of a).
void subtract(const SDL_Rect& b, const SDL_Rect& a, std::vector<SDL_Rect>& out) {
    SDL_Rect i;
    if (!SDL_IntersectRect(&a, &b, &i)) {
        out.push_back(b);
        return;
    }
    if (i.y > b.y) out.push_back({b.x, b.y, b.w, i.y - b.y});
    if (i.y + i.h < b.y + b.h) out.push_back({b.x, i.y + i.h, b.w, b.y + b.h - (i.y + i.h)});
    if (i.x > b.x) out.push_back({b.x, i.y, i.x - b.x, i.h});
    if (i.x + i.w < b.x + b.w) out.push_back({i.x + i.w, i.y, b.x + b.w - (i.x + i.w), i.h});
}

// Cuts every rectangle that overlaps an earlier one around it, so none overlap.
void separate(std::vector<SDL_Rect>& rs) {
    for (size_t i = 0; i < rs.size(); ++i) {
        for (size_t j = i + 1; j < rs.size();) {
            if (!SDL_HasIntersection(&rs[i], &rs[j])) {
                ++j;
                continue;
            }
            std::vector<SDL_Rect> pieces;
            subtract(rs[j], rs[i], pieces);
            rs.erase(rs.begin() + static_cast<long>(j));
            rs.insert(rs.end(), pieces.begin(), pieces.end());
        }
    }
}

// The pair whose bounding rectangle wastes least.
std::pair<size_t, size_t> cheapestPair(const std::vector<SDL_Rect>& rs, double& cost) {
    std::pair<size_t, size_t> best{0, 1};
    cost = 1e300;
    for (size_t i = 0; i < rs.size(); ++i)
        for (size_t j = i + 1; j < rs.size(); ++j)
            if (const double w = waste(rs[i], rs[j]); w < cost) {
                cost = w;
                best = {i, j};
            }
    return best;
}

void merge(std::vector<SDL_Rect>& rs, std::pair<size_t, size_t> p) {
    rs[p.first] = unite(rs[p.first], rs[p.second]);
    rs.erase(rs.begin() + static_cast<long>(p.second));
}
}  // namespace

SDL_Rect pixelBox(const SDL_FRect& b) {
    SDL_Rect r{static_cast<int>(std::floor(b.x)) - 1, static_cast<int>(std::floor(b.y)) - 1, 0, 0};
    r.w = static_cast<int>(std::ceil(b.x + b.w)) + 1 - r.x;
    r.h = static_cast<int>(std::ceil(b.y + b.h)) + 1 - r.y;
    return r;
}

std::vector<SDL_Rect> mergeRegions(std::vector<SDL_FRect> boxes, const SDL_Rect& screen, int maxRegions) {
    std::vector<SDL_Rect> rs;
    for (const SDL_FRect& b : boxes) {
        const SDL_Rect r = pixelBox(b);
        SDL_Rect clipped;
        if (SDL_IntersectRect(&r, &screen, &clipped)) rs.push_back(clipped);
    }
    return mergeRegions(std::move(rs), maxRegions);
}

std::vector<SDL_Rect> mergeRegions(std::vector<SDL_Rect> rs, int maxRegions) {
    const size_t most = static_cast<size_t>(std::max(maxRegions, 1));
    // Overlapping pairs merge while their bounding rectangle redraws little more than they need
    // (two boxes of one cat, say). A long picture sliding past the cats (the paw that takes
    // a can) overlaps their region, but uniting the two would redraw half the screen: such a
    // pair is cut apart instead. Past the cap the cheapest pairs merge.
    // A region of its own costs about as much as redrawing a small patch; beyond that a merge
    // may add a quarter to what the pair needs redrawn.
    auto worthMerging = [&](size_t i, size_t j) {
        const double needed = area(rs[i]) + area(rs[j]) - overlap(rs[i], rs[j]);
        return waste(rs[i], rs[j]) <= std::max(128.0 * 128.0, needed / 4);
    };
    // Overlapping pairs merge when that wastes little (the boxes of one cat, most of them).
    auto mergeOverlaps = [&] {
        bool overlapsLeft = false;
        for (bool again = true; again;) {
            again = false;
            overlapsLeft = false;
            for (size_t i = 0; i < rs.size() && !again; ++i)
                for (size_t j = i + 1; j < rs.size() && !again; ++j) {
                    if (!SDL_HasIntersection(&rs[i], &rs[j])) continue;
                    if (worthMerging(i, j)) {
                        merge(rs, {i, j});
                        again = true;
                    } else {
                        overlapsLeft = true;
                    }
                }
        }
        return overlapsLeft;
    };
    mergeOverlaps();
    while (rs.size() > most) {
        double cost = 0;
        merge(rs, cheapestPair(rs, cost));
    }
    // What still overlaps is cut apart, the pieces beyond the cap (a few at most).
    if (mergeOverlaps()) separate(rs);
    return rs;
}

void drawWithSdl(SDL_Renderer* renderer, const DrawCommand& c, const SDL_Vertex* vertices) {
    if (c.geometry) {
        if (c.texture) {
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
        }
        SDL_RenderGeometry(renderer, c.texture, vertices + c.firstVertex, static_cast<int>(c.vertexCount), nullptr, 0);
    } else if (!c.texture) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(renderer, &c.dst);
    } else {
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        // The plain copy when nothing is mirrored: the software renderer's copy-with-flip
        // transforms the whole picture into scratch surfaces before clipping it.
        if (c.flip == SDL_FLIP_NONE && c.angle == 0.0) SDL_RenderCopyF(renderer, c.texture, &c.src, &c.dst);
        else SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
    }
}

Compositor::Compositor(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    drawsOnWindow_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    if (drawsOnWindow_) {
        painter_ = std::make_unique<DirectPainter>(renderer_);
        if (!painter_->usable()) painter_.reset();
    }
    setEnabled(true);
    if (!painter_ && SDL_RenderTargetSupported(renderer_) == SDL_TRUE) {
        // A layer holds premultiplied colour (drawn over transparent black), so it is blended
        // with ONE, 1 - source alpha; a renderer that refuses that mode fades parts one by one.
        premultipliedBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                         SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                         SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        if (SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 2, 2)) {
            sdlLayers_ = SDL_SetTextureBlendMode(t, premultipliedBlend_) == 0;
            SDL_DestroyTexture(t);
        }
    }
}

Compositor::~Compositor() {
    if (frame_) SDL_DestroyTexture(frame_);
    for (SDL_Texture* t : layerTextures_) SDL_DestroyTexture(t);
}

namespace {
// Whole pixels around a layer's box, one more on each side for filtered edges.
SDL_Rect layerRect(const DrawCommand& c) {
    const int x0 = static_cast<int>(std::floor(c.dst.x)) - 1, y0 = static_cast<int>(std::floor(c.dst.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(c.dst.x + c.dst.w)) + 1, y1 = static_cast<int>(std::ceil(c.dst.y + c.dst.h)) + 1;
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

void Compositor::setClip(const SDL_Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
    if (directNow_) painter_->setClip(clip);
    else SDL_RenderSetClipRect(renderer_, clip);
}

void Compositor::beginSdlLayer(const DrawCommand& c) {
    if (layerDepth_ == layerTextures_.size()) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        if (!t) return;
        SDL_SetTextureBlendMode(t, premultipliedBlend_);
        layerTextures_.push_back(t);
    }
    SDL_Texture* t = layerTextures_[layerDepth_++];
    SDL_SetRenderTarget(renderer_, t);
    const SDL_Rect clip = clip_;
    const bool clipped = clipped_;
    setClip(clipped ? &clip : nullptr);   // a new target starts unclipped
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    const SDL_Rect r = layerRect(c);
    SDL_RenderFillRect(renderer_, &r);
}

void Compositor::endSdlLayer(const DrawCommand& c) {
    if (layerDepth_ == 0) return;
    SDL_Texture* t = layerTextures_[--layerDepth_];
    SDL_Texture* below = layerDepth_ > 0 ? layerTextures_[layerDepth_ - 1] : (drawsOnWindow_ && enabled_ ? nullptr : frame_);
    if (!enabled_) below = nullptr;
    SDL_SetRenderTarget(renderer_, below);
    const SDL_Rect clip = clip_;
    const bool clipped = clipped_;
    setClip(clipped ? &clip : nullptr);
    // Premultiplied: colour and coverage both scale by the layer's alpha.
    SDL_SetTextureColorMod(t, c.color.a, c.color.a, c.color.a);
    SDL_SetTextureAlphaMod(t, c.color.a);
    // Only the layer's own rectangle: the rest of the texture holds older layers.
    const SDL_Rect r = layerRect(c);
    SDL_RenderCopy(renderer_, t, &r, &r);
}


void Compositor::begin(const SDL_Rect& screen, SDL_Color background, int w, int h) {
    commands_.clear();
    layerDepth_ = 0;
    if (w != outW_ || h != outH_) {
        for (SDL_Texture* t : layerTextures_) SDL_DestroyTexture(t);
        layerTextures_.clear();
    }
    vertices_.clear();
    lastScreen_ = screen_;
    lastBackground_ = background_;
    screen_ = screen;
    background_ = background;
    outW_ = w;
    outH_ = h;
}

uint64_t Compositor::hashOf(const DrawCommand& c) const {
    uint64_t h = 1469598103934665603ull;
    mix(h, &c.layer, sizeof c.layer);
    mix(h, &c.texture, sizeof c.texture);
    mix(h, &c.geometry, sizeof c.geometry);
    mix(h, &c.color, sizeof c.color);
    if (!c.geometry) {
        mix(h, &c.src, sizeof c.src);
        mix(h, &c.dst, sizeof c.dst);
        mix(h, &c.flip, sizeof c.flip);
        mix(h, &c.angle, sizeof c.angle);
    } else {
        for (uint32_t k = 0; k < c.vertexCount; ++k) {
            const SDL_Vertex& v = vertices_[c.firstVertex + k];
            mix(h, &v.position, sizeof v.position);
            mix(h, &v.color, sizeof v.color);
            mix(h, &v.tex_coord, sizeof v.tex_coord);
        }
    }
    return h;
}

SDL_FRect Compositor::boundsOf(const DrawCommand& c) const {
    if (!c.geometry && c.angle == 0.0) return c.dst;
    if (!c.geometry) {
        const double r = c.angle * 3.14159265358979323846 / 180.0;
        const float hw = c.dst.w / 2, hh = c.dst.h / 2;
        const float ex = static_cast<float>(std::fabs(std::cos(r)) * hw + std::fabs(std::sin(r)) * hh);
        const float ey = static_cast<float>(std::fabs(std::sin(r)) * hw + std::fabs(std::cos(r)) * hh);
        return SDL_FRect{c.dst.x + hw - ex, c.dst.y + hh - ey, 2 * ex, 2 * ey};
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (uint32_t k = 0; k < c.vertexCount; ++k) {
        const SDL_FPoint& p = vertices_[c.firstVertex + k].position;
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    if (x1 < x0) return SDL_FRect{0, 0, 0, 0};
    return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Compositor::opaquePixels(const DrawCommand& c) const {
    const SDL_Rect none{0, 0, 0, 0};
    if (c.layer != DrawCommand::Layer::None || c.geometry || c.angle != 0.0 || c.color.a != 255) return none;
    if (!(c.dst.w > 0.f) || !(c.dst.h > 0.f)) return none;
    double x0 = c.dst.x, y0 = c.dst.y, x1 = c.dst.x + c.dst.w, y1 = c.dst.y + c.dst.h;
    if (c.texture) {
        SDL_Rect o{};
        if (!opaqueArea_ || c.src.w <= 0 || c.src.h <= 0 || !opaqueArea_(c.texture, o) || o.w <= 2 || o.h <= 2) return none;
        // The opaque texels one in from each side (the filter reads a texel's neighbours), as
        // shares of the copied rectangle, mirrored as it is drawn.
        double u0 = (o.x + 1.0 - c.src.x) / c.src.w, u1 = (o.x + o.w - 1.0 - c.src.x) / c.src.w;
        double v0 = (o.y + 1.0 - c.src.y) / c.src.h, v1 = (o.y + o.h - 1.0 - c.src.y) / c.src.h;
        if (c.flip & SDL_FLIP_HORIZONTAL) std::tie(u0, u1) = std::pair{1.0 - u1, 1.0 - u0};
        if (c.flip & SDL_FLIP_VERTICAL) std::tie(v0, v1) = std::pair{1.0 - v1, 1.0 - v0};
        u0 = std::max(u0, 0.0);
        v0 = std::max(v0, 0.0);
        u1 = std::min(u1, 1.0);
        v1 = std::min(v1, 1.0);
        if (!(u1 > u0) || !(v1 > v0)) return none;
        x0 = c.dst.x + u0 * c.dst.w;
        x1 = c.dst.x + u1 * c.dst.w;
        y0 = c.dst.y + v0 * c.dst.h;
        y1 = c.dst.y + v1 * c.dst.h;
    }
    // Whole pixels inside, one more in from each side: no edge pixel is ever counted on.
    auto whole = [](double v, bool up) {
        v = std::clamp(v, -1e7, 1e7);
        return static_cast<int>(up ? std::ceil(v) : std::floor(v));
    };
    const int px0 = whole(x0, true) + 1, py0 = whole(y0, true) + 1;
    const int px1 = whole(x1, false) - 1, py1 = whole(y1, false) - 1;
    if (px1 <= px0 || py1 <= py0) return none;
    return {px0, py0, px1 - px0, py1 - py0};
}

std::vector<SDL_Rect> Compositor::visibleParts(const std::vector<Change>& changes, const std::vector<long>& unchangedFrom,
                                               const std::vector<bool>& inLayer) const {
    // What hides a change: an unchanged command drawn over it in both frames, at full strength
    // (in no fading group's layer, then or now), opaque where it covers. Its pixels are the same
    // whatever lies below, so the window already shows them.
    struct Cover {
        SDL_Rect pixels;
        long now, last;
    };
    std::vector<Cover> covers;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const long j = unchangedFrom[i];
        if (j < 0 || inLayer[i] || static_cast<size_t>(j) >= lastInLayer_.size() || lastInLayer_[static_cast<size_t>(j)])
            continue;
        const SDL_Rect r = opaquePixels(commands_[i]);
        if (r.w > 0 && r.h > 0) covers.push_back({r, static_cast<long>(i), j});
    }
    std::vector<SDL_Rect> out, pieces, rest;
    for (const Change& ch : changes) {
        const SDL_Rect box = pixelBox(ch.box);
        SDL_Rect onScreen;
        if (!SDL_IntersectRect(&box, &screen_, &onScreen)) continue;
        pieces.assign(1, onScreen);
        // A change cut into too many pieces is redrawn as it stands.
        constexpr size_t kMostPieces = 32;
        for (const Cover& cv : covers) {
            if (pieces.empty() || pieces.size() > kMostPieces) break;
            if ((ch.now >= 0 && cv.now <= ch.now) || (ch.last >= 0 && cv.last <= ch.last)) continue;
            rest.clear();
            for (const SDL_Rect& p : pieces) subtract(p, cv.pixels, rest);
            pieces.swap(rest);
        }
        if (pieces.size() > kMostPieces) pieces.assign(1, onScreen);
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

void Compositor::clearTo(const SDL_Rect* region) {
    if (directNow_) {
        if (!region) {
            painter_->setClip(nullptr);
            painter_->clear(SDL_Rect{0, 0, outW_, outH_}, SDL_Color{0, 0, 0, 255});
            region = &screen_;
        }
        setClip(region);
        painter_->clear(*region, background_);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!region) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        region = &screen_;
    }
    setClip(region);
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
    SDL_RenderFillRect(renderer_, region);
}

void Compositor::runCommand(const DrawCommand& c) {
    ++stats_.redrawn;
    if (c.layer != DrawCommand::Layer::None) {
        const SDL_Rect r = layerRect(c);
        if (directNow_) {
            if (c.layer == DrawCommand::Layer::Begin) painter_->beginLayer(r);
            else painter_->endLayer(c.color.a);
        } else if (sdlLayers_) {
            if (c.layer == DrawCommand::Layer::Begin) beginSdlLayer(c);
            else endSdlLayer(c);
        }
        return;
    }
    if (directNow_) painter_->run(c, vertices_.data());
    else drawWithSdl(renderer_, c, vertices_.data());
}

bool Compositor::finish(const std::vector<SDL_Texture*>& destroyed, bool mayReuseWindow) {
    stats_ = {};
    stats_.commands = commands_.size();
    presentRegions_.clear();
    std::vector<uint64_t> hashes(commands_.size());
    std::vector<SDL_FRect> bounds(commands_.size());
    std::vector<SDL_Texture*> textures(commands_.size());
    std::vector<bool> inLayer(commands_.size(), false);
    int depth = 0;
    for (size_t i = 0; i < commands_.size(); ++i) {
        hashes[i] = hashOf(commands_[i]);
        bounds[i] = boundsOf(commands_[i]);
        textures[i] = commands_[i].texture;
        if (commands_[i].layer == DrawCommand::Layer::End) depth = std::max(0, depth - 1);
        inLayer[i] = depth > 0 || commands_[i].layer != DrawCommand::Layer::None;
        if (commands_[i].layer == DrawCommand::Layer::Begin) ++depth;
    }
    auto wasDestroyed = [&](SDL_Texture* t) {
        return t && std::find(destroyed.begin(), destroyed.end(), t) != destroyed.end();
    };
    auto keep = [&] {
        lastHashes_ = std::move(hashes);
        lastBounds_ = std::move(bounds);
        lastTextures_ = std::move(textures);
        lastInLayer_ = std::move(inLayer);
    };

    const bool kept = enabled_ && drawsOnWindow_;
    if (!kept) {
        if (frame_ && (frameW_ != outW_ || frameH_ != outH_)) {
            SDL_DestroyTexture(frame_);
            frame_ = nullptr;
        }
        if (enabled_ && !frame_) {
            frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
            if (frame_) {
                // Copied one to one: no blending, no filtering.
                SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
                frameW_ = outW_;
                frameH_ = outH_;
                presented_ = false;
            } else {
                enabled_ = false;
            }
        }
    }
    bool whole = !enabled_ || !presented_ || (kept && !mayReuseWindow) ||
                 std::memcmp(&screen_, &lastScreen_, sizeof screen_) != 0 ||
                 std::memcmp(&background_, &lastBackground_, sizeof background_) != 0;

    std::vector<SDL_Rect> regions;
    if (!whole) {
        // Commands matched to last frame's by content, in order of appearance. A command with
        // a destroyed texture matches nothing: its pointer may now name another picture.
        std::unordered_map<uint64_t, std::vector<size_t>> previous;
        for (size_t j = lastHashes_.size(); j-- > 0;)
            if (!wasDestroyed(lastTextures_[j])) previous[lastHashes_[j]].push_back(j);
        std::vector<bool> lastMatched(lastHashes_.size(), false);
        std::vector<Change> changes;
        std::vector<long> unchangedFrom(commands_.size(), -1);   // the same command's place last frame
        size_t lastSeen = 0;
        bool any = false;
        for (size_t i = 0; i < commands_.size(); ++i) {
            auto it = wasDestroyed(textures[i]) ? previous.end() : previous.find(hashes[i]);
            if (it == previous.end() || it->second.empty()) {
                changes.push_back({bounds[i], static_cast<long>(i), -1});   // new, moved or changed
                continue;
            }
            const size_t j = it->second.back();
            it->second.pop_back();
            lastMatched[j] = true;
            // Drawn in another order relative to what came before it: its place is dirty.
            if (any && j < lastSeen) {
                changes.push_back({bounds[i], static_cast<long>(i), static_cast<long>(j)});
            } else {
                lastSeen = j;
                any = true;
                unchangedFrom[i] = static_cast<long>(j);
            }
        }
        for (size_t j = 0; j < lastHashes_.size(); ++j)
            if (!lastMatched[j]) changes.push_back({lastBounds_[j], -1, static_cast<long>(j)});   // gone from where it was

        std::vector<SDL_Rect> dirty;
        if (!changes.empty()) dirty = visibleParts(changes, unchangedFrom, inLayer);
        if (dirty.empty()) {
            stats_.hidden = !changes.empty();
            if (mayReuseWindow) {
                stats_.reused = true;
                keep();
                return false;
            }
        } else {
            regions = mergeRegions(std::move(dirty), kMaxRegions);
            double a = 0;
            for (const auto& r : regions) a += area(r);
            stats_.dirtyShare = a / std::max(1.0, area(screen_));
            whole = stats_.dirtyShare > 0.7;   // most of it: one pass is cheaper
        }
    }

    // On the software renderer the frame is the window's own pixels: our span filler writes
    // them, or pixels of its own when it cannot open them this frame, which start empty.
    directNow_ = drawsOnWindow_ && direct() && painter_->begin();
    if (directNow_ && painter_->offscreen()) {
        whole = true;
        regions.clear();
    }
    stats_.direct = directNow_;
    struct EndPainting {
        Compositor& c;
        ~EndPainting() {
            if (c.directNow_) c.painter_->end();
            c.directNow_ = false;
        }
    } endPainting{*this};
    if (!enabled_) {
        clearTo(nullptr);
        for (const auto& c : commands_) runCommand(c);
        SDL_RenderSetClipRect(renderer_, nullptr);
        keep();
        return true;
    }
    if (!kept) SDL_SetRenderTarget(renderer_, frame_);
    if (whole) {
        stats_.dirtyShare = 1.0;
        clearTo(nullptr);
        for (const auto& c : commands_) runCommand(c);
    } else {
        // What lies under an opaque picture that covers a whole region is not painted there:
        // the region starts from the topmost such picture (in no layer) instead of the clear.
        std::vector<SDL_Rect> opaque(commands_.size(), SDL_Rect{0, 0, 0, 0});
        for (size_t i = 0; i < commands_.size(); ++i)
            if (!inLayer[i]) opaque[i] = opaquePixels(commands_[i]);
        for (const SDL_Rect& r : regions) {
            size_t from = commands_.size();
            while (from-- > 0) {
                SDL_Rect inside;
                if (opaque[from].w > 0 && SDL_IntersectRect(&opaque[from], &r, &inside) && SDL_RectEquals(&inside, &r)) break;
            }
            if (from >= commands_.size()) {
                from = 0;
                clearTo(&r);
            } else {
                setClip(&r);
            }
            const SDL_FRect rf{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
            for (size_t i = from; i < commands_.size(); ++i)
                if (SDL_HasIntersectionF(&bounds[i], &rf)) runCommand(commands_[i]);
        }
        if (kept) presentRegions_ = regions;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!kept) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    presented_ = true;
    keep();
    return true;
}

}  // namespace plat::sdl
