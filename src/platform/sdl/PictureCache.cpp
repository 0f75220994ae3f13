#include "platform/sdl/PictureCache.h"

#include "platform/sdl/DirectPainter.h"
#include "platform/draw/Geometry.h"
#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plat::sdl {

namespace {
bool isSvg(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0; }

// The attributes of the SVG's root element that place its drawing: its size and its viewBox.
// The rest of the document is left as it is.
struct RootTag {
    size_t begin = 0, end = 0;   // the tag's text, "<svg" up to and including ">"
    float width = 0.f, height = 0.f;
    float box[4] = {0.f, 0.f, 0.f, 0.f};
    bool hasBox = false;
    bool keepsAspect = false;    // the picture says how it fits its box (preserveAspectRatio)
};

// A length in user units or px; anything else (em, %, mm) is left to the whole raster.
bool parseLength(const std::string& text, float& out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !(v > 0.0) || !std::isfinite(v)) return false;
    const std::string rest(end);
    if (!rest.empty() && rest != "px") return false;
    out = static_cast<float>(v);
    return true;
}

bool findRoot(const std::string& svg, RootTag& root) {
    size_t at = 0;
    for (;;) {
        at = svg.find("<svg", at);
        if (at == std::string::npos) return false;
        const char next = at + 4 < svg.size() ? svg[at + 4] : '\0';
        if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>') break;
        at += 4;
    }
    root.begin = at;
    size_t i = at + 4;
    bool haveW = false, haveH = false;
    for (;;) {
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        if (i >= svg.size()) return false;
        if (svg[i] == '>' || svg[i] == '/') break;
        const size_t nameBegin = i;
        while (i < svg.size() && svg[i] != '=' && !std::isspace(static_cast<unsigned char>(svg[i])) && svg[i] != '>') ++i;
        const std::string name = svg.substr(nameBegin, i - nameBegin);
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        if (i >= svg.size() || svg[i] != '=') return false;
        ++i;
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return false;
        const char quote = svg[i++];
        const size_t valueEnd = svg.find(quote, i);
        if (valueEnd == std::string::npos) return false;
        const std::string value = svg.substr(i, valueEnd - i);
        i = valueEnd + 1;
        if (name == "preserveAspectRatio") root.keepsAspect = true;
        if (name == "width" || name == "height") {
            // Present but not plain (100%, 80mm): left to the whole raster.
            if (!parseLength(value, name == "width" ? root.width : root.height)) return false;
            (name == "width" ? haveW : haveH) = true;
        }
        else if (name == "viewBox") {
            std::string list = value;
            std::replace(list.begin(), list.end(), ',', ' ');
            char* p = list.data();
            for (float& v : root.box) {
                char* e = nullptr;
                v = std::strtof(p, &e);
                if (e == p) return false;
                p = e;
            }
            root.hasBox = root.box[2] > 0.f && root.box[3] > 0.f;
            if (!root.hasBox) return false;
        }
    }
    const size_t close = svg.find('>', i);
    if (close == std::string::npos) return false;
    root.end = close + 1;
    if (!haveW || !haveH) {
        // The rasteriser takes the viewBox's size for a missing width or height.
        if (!root.hasBox) return false;
        if (!haveW) root.width = root.box[2];
        if (!haveH) root.height = root.box[3];
    }
    if (!root.hasBox) {
        root.box[2] = root.width;
        root.box[3] = root.height;
    }
    return true;
}

// The root tag again, its width and height (pixels) and viewBox now those of the raster. The
// viewBox fills the raster on both axes (unless the picture says otherwise), as the box it is
// drawn into: a raster's size is whole pixels, so a uniform scale would leave its last column or
// row partly clear, and that edge would show as a faint line over whatever lies beneath (the
// art that continues a picture past the screen, of the same colours).
std::string rasterRoot(const std::string& svg, const RootTag& root, const float box[4], int width, int height) {
    std::string tag = "<svg";
    char buf[200];
    std::snprintf(buf, sizeof buf, " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\"%s", width, height,
                  box[0], box[1], box[2], box[3], root.keepsAspect ? "" : " preserveAspectRatio=\"none\"");
    tag += buf;
    // The other attributes as they were.
    size_t i = root.begin + 4;
    const size_t stop = root.end - 1;
    while (i < stop) {
        while (i < stop && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        if (i >= stop || svg[i] == '/') break;
        const size_t nameBegin = i;
        while (i < stop && svg[i] != '=' && !std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
        const std::string name = svg.substr(nameBegin, i - nameBegin);
        const size_t q = svg.find_first_of("\"'", i);
        const size_t valueEnd = svg.find(svg[q], q + 1);
        if (name != "width" && name != "height" && name != "viewBox")
            tag += " " + svg.substr(nameBegin, valueEnd + 1 - nameBegin);
        i = valueEnd + 1;
    }
    tag += svg.substr(stop, root.end - stop);
    return svg.substr(0, root.begin) + tag + svg.substr(root.end);
}
}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer, Options options) : renderer_(renderer), options_(options) {
    for (int i = 0; i < options_.workers; ++i) threads_.emplace_back([this] { workerLoop(); });
}

PictureCache::~PictureCache() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // A worker in the middle of a picture still finishes it and adds it to done_, so the surfaces
    // can be freed only after the join.
    for (auto& t : threads_) t.join();
    for (auto& d : done_) SDL_FreeSurface(d.surface);
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

namespace {

bool readText(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

SDL_Surface* rasteriseSvg(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return s;
}

// The whole picture at width x height, its viewBox filling the raster (see rasterRoot); a root
// the tag reader does not take is rasterised as it is.
SDL_Surface* rasteriseWhole(const std::string& file, int width, int height) {
    std::string svg;
    if (!readText(file, svg)) return nullptr;
    RootTag root;
    if (findRoot(svg, root) && !root.keepsAspect) svg = rasterRoot(svg, root, root.box, width, height);
    return rasteriseSvg(svg, width, height);
}

}  // namespace

SDL_Surface* PictureCache::rasterisePart(const Job& job) {
    std::string svg;
    if (!readText(job.key.file, svg)) return nullptr;
    RootTag root;
    if (!findRoot(svg, root)) {
        IMG_SetError("its root element has no plain width, height or viewBox to place the part in (the whole picture is drawn)");
        return nullptr;
    }
    // The whole raster's scales (its viewBox fills it on both axes, see rasterRoot); the part is
    // those texels of it: a picture pixel lands on the same texel in both.
    float sx = static_cast<float>(job.width) / root.width, sy = static_cast<float>(job.height) / root.height;
    if (!(sx > 0.f) || !(sy > 0.f)) return nullptr;
    if (root.keepsAspect) sx = sy = std::min(sx, sy);
    const float kx = root.box[2] / root.width, ky = root.box[3] / root.height;   // viewBox units a picture pixel
    const float w = static_cast<float>(job.key.w) / sx, h = static_cast<float>(job.key.h) / sy;
    const float box[4] = {root.box[0] + static_cast<float>(job.key.x) / sx * kx,
                          root.box[1] + static_cast<float>(job.key.y) / sy * ky, w * kx, h * ky};
    SDL_Surface* s = rasteriseSvg(rasterRoot(svg, root, box, job.key.w, job.key.h), job.key.w, job.key.h);
    if (!s || (s->w == job.key.w && s->h == job.key.h)) return s;
    // Rounding can leave a column or row more or less than asked: the part keeps its texels'
    // size (a missing last one stays clear; it lies beyond the margin or the picture's edge).
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, job.key.w, job.key.h, 32, s->format->format);
    if (exact) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect from{0, 0, std::min(s->w, job.key.w), std::min(s->h, job.key.h)};
        SDL_BlitSurface(s, &from, exact, nullptr);
    }
    SDL_FreeSurface(s);
    return exact;
}

SDL_Surface* PictureCache::rasterise(const Job& job, bool forPainter, Opaque& opaque) {
    SDL_Surface* s = nullptr;
    if (job.key.part()) {
        s = rasterisePart(job);
    } else if (isSvg(job.key.file)) {
        s = rasteriseWhole(job.key.file, job.width, job.height);
    } else {
        SDL_RWops* rw = SDL_RWFromFile(job.key.file.c_str(), "rb");
        if (!rw) return nullptr;
        s = IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (forPainter) s = DirectPainter::premultiplied(s);
    // Where the picture hides what lies below it (a dialog's panel over the cats, say); found
    // here, on the worker, as the pixels are at hand.
    if (s && s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s) && s->pitch % 4 == 0) {
        const Uint32 mask = s->format->Amask;
        const PixelRect r = mask == 0 ? PixelRect{0, 0, s->w, s->h}
                                      : SpanFiller::largestOpaqueRect(static_cast<const uint32_t*>(s->pixels), s->w, s->h,
                                                                      s->pitch / 4, mask);
        opaque = {r.x, r.y, r.w, r.h};
    }
    return s;
}

void PictureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            // What the frames still ask for before what they asked for once.
            auto pick = std::max_element(jobs_.begin(), jobs_.end(),
                                         [](const Job& a, const Job& b) { return a.asked < b.asked; });
            job = std::move(*pick);
            jobs_.erase(pick);
            if (frameSeen_ - job.asked > kStaleJobFrames) {
                done_.push_back({std::move(job.key), nullptr, true, {}, job.part});
                lock.unlock();
                doneSignal_.notify_all();
                continue;
            }
            ++busy_;
        }
        Opaque opaque;
        SDL_Surface* s = rasterise(job, options_.painterTextures, opaque);
        {
            std::lock_guard lock(mutex_);
            done_.push_back({std::move(job.key), s, false, opaque, job.part});
            --busy_;
        }
        doneSignal_.notify_all();
    }
}

size_t PictureCache::pendingCount() const { return inFlight_.size(); }

void PictureCache::upload(Done& d) {
    inFlight_.erase(d.key);
    if (d.dropped) return;
    if (!d.surface) {
        failed_.insert(d.key);
        // A part that cannot be placed falls back to the whole raster, which says so on its own if it fails too.
        logOnce(LogLevel::Warning, "sdl-picture:" + d.key.file + (d.key.part() ? "#part" : ""),
                "cannot rasterise " + std::string(d.key.part() ? "a part of " : "") + d.key.file + ": " + IMG_GetError());
        return;
    }
    SDL_Texture* tex = DirectPainter::makeTexture(renderer_, d.surface, options_.painterTextures);
    const size_t bytes = static_cast<size_t>(d.surface->w) * static_cast<size_t>(d.surface->h) * 4u;
    SDL_FreeSurface(d.surface);
    d.surface = nullptr;
    if (!tex) {
        failed_.insert(d.key);
        logOnce(LogLevel::Warning, "sdl-texture:" + d.key.file, std::string("cannot make a texture: ") + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto& e = entries_[d.key];
    if (e.texture) {   // a duplicate request finished twice: keep the newer
        opaque_.erase(e.texture);
        destroyedSince_.push_back(e.texture);
        SDL_DestroyTexture(e.texture);
        ++destroyed_;
        bytes_ -= e.bytes;
    }
    e.texture = tex;
    if (d.opaque.w > 0 && d.opaque.h > 0) opaque_[tex] = d.opaque;
    e.bytes = bytes;
    e.lastUsed = frame_;
    bytes_ += bytes;
    if (d.key.part()) {
        e.part = d.part;
        partsByFile_[d.key.file].insert(d.key);
    } else {
        stepsByFile_[d.key.file].insert(d.key.step);
    }
}

void PictureCache::request(const Key& key, int width, int height, bool now, UvRect part) {
    if (failed_.count(key)) return;
    if (inFlight_.count(key)) {
        // Still wanted: it keeps its place ahead of what nobody asks for any more.
        std::lock_guard lock(mutex_);
        for (Job& j : jobs_)
            if (j.key == key) j.asked = frame_;
        return;
    }
    inFlight_.insert(key);
    Job job{key, width, height, frame_, part};
    if (now || threads_.empty()) {
        Done d{key, nullptr, false, {}, part};
        d.surface = rasterise(job, options_.painterTextures, d.opaque);
        upload(d);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

PictureCache::Entry* PictureCache::nearestCovering(const std::string& file, int step, const UvRect& visible) {
    Entry* best = nullptr;
    int bestStep = 0;
    // The smallest size at or above the wanted one, else the largest below it (as nearest()).
    auto better = [&](int candidate) {
        if (!best) return true;
        const bool up = candidate >= step, bestUp = bestStep >= step;
        if (up != bestUp) return up;
        return up ? candidate < bestStep : candidate > bestStep;
    };
    auto consider = [&](const Key& key) {
        auto e = entries_.find(key);
        if (e == entries_.end()) return;
        const UvRect& p = e->second.part;
        constexpr float eps = 1e-4f;
        if (p.u0 > visible.u0 + eps || p.v0 > visible.v0 + eps || p.u1 < visible.u1 - eps || p.v1 < visible.v1 - eps) return;
        if (!better(key.step)) return;
        best = &e->second;
        bestStep = key.step;
    };
    if (auto parts = partsByFile_.find(file); parts != partsByFile_.end())
        for (const Key& k : parts->second) consider(k);
    if (auto steps = stepsByFile_.find(file); steps != stepsByFile_.end())
        for (int st : steps->second) consider(Key{file, st});
    if (best) best->lastUsed = frame_;
    return best;
}

SDL_Texture* PictureCache::nearest(const std::string& file, int step) {
    auto it = stepsByFile_.find(file);
    if (it == stepsByFile_.end() || it->second.empty()) return nullptr;
    // The smallest resident size at or above the wanted one, else the largest below it.
    auto s = it->second.lower_bound(step);
    // With steps 0 and 8 resident, a wanted 3 gives 8 and a wanted 9 also gives 8.
    const int pick = s != it->second.end() ? *s : *it->second.rbegin();
    auto e = entries_.find(Key{file, pick});
    if (e == entries_.end()) return nullptr;
    e->second.lastUsed = frame_;
    return e->second.texture;
}

PictureCache::Sized PictureCache::sized(const Picture& picture, Vec2 shown) const {
    Sized out;
    out.key.file = picture.file;
    const Vec2 natural = picture.naturalSize;
    out.scalable = isSvg(picture.file) && natural.x > 0.f && natural.y > 0.f;
    if (out.scalable) {
        float wanted = std::max(std::fabs(shown.x) / natural.x, std::fabs(shown.y) / natural.y);
        const float limit = static_cast<float>(options_.maxDimension) / std::max(natural.x, natural.y);
        wanted = std::clamp(wanted, 1.f / 64.f, std::max(limit, 1.f / 64.f));
        const float bucket = rasterScaleBucket(wanted);
        out.key.step = static_cast<int>(std::lround(std::log2(bucket) * 8.f));
        const float scale = std::exp2(static_cast<float>(out.key.step) / 8.f);
        out.width = std::max(1, static_cast<int>(std::ceil(natural.x * scale)));
        out.height = std::max(1, static_cast<int>(std::ceil(natural.y * scale)));
    }
    return out;
}

SDL_Texture* PictureCache::find(const Sized& s, UvRect part) {
    const Key& key = s.key;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (failed_.count(key)) return nullptr;
    const int64_t pixels = !s.scalable ? 0 : key.part() ? static_cast<int64_t>(key.w) * key.h : static_cast<int64_t>(s.width) * s.height;
    const bool now = s.scalable && pixels <= options_.syncPixels;
    if (now && budgetSeconds_ > 0 && spentSeconds_ >= budgetSeconds_) return nullptr;   // the next frame rasterises it
    const auto started = std::chrono::steady_clock::now();
    request(key, s.width, s.height, now, part);
    if (now) spentSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    return nullptr;
}

SDL_Texture* PictureCache::texture(const Picture& picture, Vec2 shown) {
    if (!picture.valid()) return nullptr;
    const Sized s = sized(picture, shown);
    if (SDL_Texture* t = find(s, {})) return t;
    SDL_Texture* standIn = nearest(s.key.file, s.key.step);
    if (!standIn && !failed_.count(s.key)) ++missed_;
    return standIn;
}

PictureCache::Covering PictureCache::texturePart(const Picture& picture, Vec2 shown, UvRect visible) {
    if (!picture.valid()) return {};
    Sized s = sized(picture, shown);
    if (!s.scalable || !options_.parts) return {texture(picture, shown), {}};
    // The whole raster's texels, as many as the rasteriser would make for the size asked.
    const Vec2 natural = picture.naturalSize;
    const float scale = std::min(static_cast<float>(s.width) / natural.x, static_cast<float>(s.height) / natural.y);
    const int tw = static_cast<int>(std::ceil(natural.x * scale)), th = static_cast<int>(std::ceil(natural.y * scale));
    auto snap = [](float from, float to, int texels, int& lo, int& hi) {
        const float a = std::clamp(from, 0.f, 1.f) * static_cast<float>(texels);
        const float b = std::clamp(to, 0.f, 1.f) * static_cast<float>(texels);
        lo = std::max(0, (static_cast<int>(std::floor(a)) - kPartMargin) / kPartGrain * kPartGrain);
        hi = std::min(texels, (static_cast<int>(std::ceil(b)) + kPartMargin + kPartGrain - 1) / kPartGrain * kPartGrain);
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    snap(visible.u0, visible.u1, tw, x0, x1);
    snap(visible.v0, visible.v1, th, y0, y1);
    const int64_t partArea = static_cast<int64_t>(x1 - x0) * (y1 - y0), wholeArea = static_cast<int64_t>(tw) * th;
    Key partKey{s.key.file, s.key.step, x0, y0, x1 - x0, y1 - y0};
    // A part that is most of the picture saves little: the whole raster, as for any picture.
    // So does one the rasteriser could not place.
    if (x1 <= x0 || y1 <= y0 || partArea * 4 > wholeArea * 3 || failed_.count(partKey)) return {texture(picture, shown), {}};
    const UvRect part{static_cast<float>(x0) / static_cast<float>(tw), static_cast<float>(y0) / static_cast<float>(th),
                      static_cast<float>(x1) / static_cast<float>(tw), static_cast<float>(y1) / static_cast<float>(th)};
    s.key = partKey;
    if (SDL_Texture* t = find(s, part)) return {t, part};
    if (failed_.count(partKey)) return {texture(picture, shown), {}};   // rasterised at once, and it could not be placed
    // Meanwhile the nearest size already resident that holds what the window shows: a part from
    // before the window changed, or a whole raster.
    if (const Entry* e = nearestCovering(s.key.file, s.key.step, visible)) return {e->texture, e->part};
    if (!failed_.count(s.key)) ++missed_;
    return {};
}

void PictureCache::beginFrame() {
    ++frame_;
    {
        std::lock_guard lock(mutex_);
        frameSeen_ = frame_;
    }
    missed_ = 0;
    spentSeconds_ = 0;
    std::vector<Done> done;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short: workers can go on adding results during the uploads.
        done.swap(done_);
    }
    for (auto& d : done) upload(d);
}

void PictureCache::finishPending() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // An empty queue is not enough, since a worker may still hold the last job.
            doneSignal_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
        }
        std::vector<Done> done;
        {
            std::lock_guard lock(mutex_);
            done.swap(done_);
        }
        for (auto& d : done) upload(d);
        std::lock_guard lock(mutex_);
        if (jobs_.empty() && busy_ == 0 && done_.empty()) break;
    }
    inFlight_.clear();
}

void PictureCache::evict(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    opaque_.erase(it->second.texture);
    destroyedSince_.push_back(it->second.texture);
    SDL_DestroyTexture(it->second.texture);
    ++destroyed_;
    bytes_ -= it->second.bytes;
    if (key.part()) {
        if (auto p = partsByFile_.find(key.file); p != partsByFile_.end()) {
            p->second.erase(key);
            if (p->second.empty()) partsByFile_.erase(p);
        }
    } else if (auto s = stepsByFile_.find(key.file); s != stepsByFile_.end()) {
        s->second.erase(key.step);
        if (s->second.empty()) stepsByFile_.erase(s);
    }
    entries_.erase(it);
}

bool PictureCache::opaqueArea(SDL_Texture* texture, SDL_Rect& texels) const {
    auto it = opaque_.find(texture);
    if (it == opaque_.end()) return false;
    texels = {it->second.x, it->second.y, it->second.w, it->second.h};
    return true;
}

void PictureCache::endFrame() {
    std::vector<std::pair<int64_t, Key>> candidates;
    // Keys are copied out first because evict() erases from this map. What was used this frame is
    // no candidate, so the total may stay above the budget.
    for (const auto& [key, e] : entries_) {
        if (frame_ - e.lastUsed > options_.staleFrames) candidates.push_back({-1, key});   // stale: goes first
        else if (e.lastUsed < frame_) candidates.push_back({e.lastUsed, key});
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [used, key] : candidates) {
        // Stale entries carry -1, sort first and go even when memory is within budget; the others
        // go oldest first until it fits.
        if (used >= 0 && bytes_ <= options_.budgetBytes) break;
        evict(key);
    }
}

}  // namespace plat::sdl
