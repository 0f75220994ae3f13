#include "platform/sdl/PictureCache.h"

#include "platform/sdl/DirectPainter.h"
#include "platform/draw/Geometry.h"
#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace plat::sdl {

namespace {
bool isSvg(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0; }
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
    for (auto& t : threads_) t.join();
    for (auto& d : done_) SDL_FreeSurface(d.surface);
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Surface* PictureCache::rasterise(const Job& job, bool forPainter, Opaque& opaque) {
    SDL_RWops* rw = SDL_RWFromFile(job.key.file.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = nullptr;
    if (isSvg(job.key.file)) s = IMG_LoadSizedSVG_RW(rw, job.width, job.height);
    else s = IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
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
                done_.push_back({std::move(job.key), nullptr, true, {}});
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
            done_.push_back({std::move(job.key), s, false, opaque});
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
        logOnce(LogLevel::Warning, "sdl-picture:" + d.key.file, "cannot rasterise " + d.key.file + ": " + IMG_GetError());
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
    stepsByFile_[d.key.file].insert(d.key.step);
}

void PictureCache::request(const Key& key, int width, int height, bool now) {
    if (failed_.count(key)) return;
    if (inFlight_.count(key)) {
        // Still wanted: it keeps its place ahead of what nobody asks for any more.
        std::lock_guard lock(mutex_);
        for (Job& j : jobs_)
            if (j.key == key) j.asked = frame_;
        return;
    }
    inFlight_.insert(key);
    Job job{key, width, height, frame_};
    if (now || threads_.empty()) {
        Done d{key, nullptr, false, {}};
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

SDL_Texture* PictureCache::nearest(const std::string& file, int step) {
    auto it = stepsByFile_.find(file);
    if (it == stepsByFile_.end() || it->second.empty()) return nullptr;
    // The smallest resident size at or above the wanted one, else the largest below it.
    auto s = it->second.lower_bound(step);
    const int pick = s != it->second.end() ? *s : *it->second.rbegin();
    auto e = entries_.find(Key{file, pick});
    if (e == entries_.end()) return nullptr;
    e->second.lastUsed = frame_;
    return e->second.texture;
}

SDL_Texture* PictureCache::texture(const Picture& picture, Vec2 shown) {
    if (!picture.valid()) return nullptr;
    Key key{picture.file, 0};
    int width = 0, height = 0;
    const Vec2 natural = picture.naturalSize;
    const bool scalable = isSvg(picture.file) && natural.x > 0.f && natural.y > 0.f;
    if (scalable) {
        float wanted = std::max(std::fabs(shown.x) / natural.x, std::fabs(shown.y) / natural.y);
        const float limit = static_cast<float>(options_.maxDimension) / std::max(natural.x, natural.y);
        wanted = std::clamp(wanted, 1.f / 64.f, std::max(limit, 1.f / 64.f));
        const float bucket = rasterScaleBucket(wanted);
        key.step = static_cast<int>(std::lround(std::log2(bucket) * 8.f));
        const float scale = std::exp2(static_cast<float>(key.step) / 8.f);
        width = std::max(1, static_cast<int>(std::ceil(natural.x * scale)));
        height = std::max(1, static_cast<int>(std::ceil(natural.y * scale)));
    }
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (failed_.count(key)) return nullptr;
    const int64_t pixels = scalable ? static_cast<int64_t>(width) * height : 0;
    const bool now = scalable && pixels <= options_.syncPixels;
    if (now && budgetSeconds_ > 0 && spentSeconds_ >= budgetSeconds_) {
        // Over this frame's share: the next frame rasterises it.
        SDL_Texture* standIn = nearest(key.file, key.step);
        if (!standIn) ++missed_;
        return standIn;
    }
    const auto started = std::chrono::steady_clock::now();
    request(key, width, height, now);
    if (now) spentSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* standIn = nearest(key.file, key.step);
    if (!standIn && !failed_.count(key)) ++missed_;
    return standIn;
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
        done.swap(done_);
    }
    for (auto& d : done) upload(d);
}

void PictureCache::finishPending() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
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
    if (auto s = stepsByFile_.find(key.file); s != stepsByFile_.end()) {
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
    for (const auto& [key, e] : entries_) {
        if (frame_ - e.lastUsed > options_.staleFrames) candidates.push_back({-1, key});   // stale: goes first
        else if (e.lastUsed < frame_) candidates.push_back({e.lastUsed, key});
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [used, key] : candidates) {
        if (used >= 0 && bytes_ <= options_.budgetBytes) break;
        evict(key);
    }
}

}  // namespace plat::sdl
