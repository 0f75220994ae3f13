#pragma once
// Pictures rasterised from SVG at the size they are shown, kept as textures under a memory
// bound. Large pictures are rasterised on worker threads (a frame shows the nearest size
// already resident, or nothing, until the right one is ready); small ones at once. A texture
// not drawn for a few seconds is dropped, and the least recently drawn go first when the bound
// is reached, so only what the scene shows stays resident.
#include "platform/Math.h"
#include "platform/Resources.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace plat::sdl {

class PictureCache {
public:
    struct Options {
        size_t budgetBytes = 96u << 20;   // texture pixels resident at most (4 bytes a pixel)
        int staleFrames = 240;            // dropped after this many frames without being drawn
        int workers = 2;                  // rasteriser threads (0: everything at once, on this thread)
        int64_t syncPixels = 256 * 256;   // pictures this small are rasterised at once
        int maxDimension = 4096;          // no texture side beyond this
        bool painterTextures = false;     // textures for our own software painter (DirectPainter)
        bool parts = true;                // pictures far larger than the window rasterised in part (texturePart)
    };

    PictureCache(SDL_Renderer* renderer, Options options);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Texture for the picture shown at `shownPixels` (window pixels) this frame; nullptr while
    // nothing of it is ready (or it cannot be read).
    SDL_Texture* texture(const Picture& picture, Vec2 shownPixels);

    // A rectangle of a picture in its own coordinates, 0..1 across and down the whole of it.
    struct UvRect {
        float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    };
    struct Covering {
        SDL_Texture* texture = nullptr;   // nullptr: nothing of it ready (or it cannot be read)
        UvRect part;                       // what the texture holds of the picture
    };
    // A picture that reaches far past the window (the art that carries the world on past the
    // reference screen is over three screens wide), of which only `visible` shows: rasterised
    // over that part alone, widened by a margin and snapped to coarse steps of its texels so a
    // window resized by a pixel keeps its raster. The part's texels are exactly those of the
    // whole raster at the same size, so drawn over its share of the box it looks the same. When
    // the part would be most of the picture, the whole picture is rasterised as ever.
    Covering texturePart(const Picture& picture, Vec2 shownPixels, UvRect visible);
    // The texels a part is snapped to, and the margin kept around what is visible.
    static constexpr int kPartGrain = 128;
    static constexpr int kPartMargin = 8;

    // Start of a frame: uploads what the workers finished. End of a frame: evicts.
    void beginFrame();
    void endFrame();
    // Blocks until every requested picture is rasterised and uploaded (before a screenshot).
    void finishPending();
    // A bound on the seconds a frame spends rasterising small pictures at once (0: none); past
    // it a new small picture waits for the next frame (while a new scene's first frame is
    // prepared behind the last one of the old scene).
    void setFrameBudget(double seconds) { budgetSeconds_ = seconds; }
    // Pictures asked for this frame of which nothing could be shown yet (no size of them ready).
    int missedThisFrame() const { return missed_; }

    size_t residentBytes() const { return bytes_; }
    size_t residentCount() const { return entries_.size(); }
    size_t pendingCount() const;
    // Counts textures destroyed: a new texture may reuse a destroyed one's address.
    int64_t generation() const { return destroyed_; }
    // The textures destroyed since the last call.
    std::vector<SDL_Texture*> takeDestroyed() { return std::exchange(destroyedSince_, {}); }
    // The largest rectangle of a resident texture's pixels that is wholly opaque (texture
    // pixels); false for a texture it did not make or one without such pixels.
    bool opaqueArea(SDL_Texture* texture, SDL_Rect& texels) const;
    // The bound on resident texture bytes (the window's size decides it).
    void setBudgetBytes(size_t bytes) { options_.budgetBytes = bytes; }
    size_t budgetBytes() const { return options_.budgetBytes; }

private:
    struct Key {
        std::string file;
        int step = 0;   // raster scale = 2^(step/8); for pictures without a natural size, 0
        // A part: these texels of the whole raster at this step (w == 0: the whole picture).
        int x = 0, y = 0, w = 0, h = 0;
        bool part() const { return w > 0; }
        auto operator<=>(const Key&) const = default;
    };
    // The size a picture shown at some size is rasterised at.
    struct Sized {
        Key key;
        int width = 0, height = 0;   // asked of the rasteriser; 0: the picture's own size
        bool scalable = false;
    };
    struct Opaque {
        int x = 0, y = 0, w = 0, h = 0;   // texture pixels; empty: none
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        int64_t lastUsed = 0;
        UvRect part;   // what it holds of the picture
    };
    struct Job {
        Key key;
        int width = 0, height = 0;   // 0: the picture's own size
        int64_t asked = 0;           // the last frame that asked for it
        UvRect part;                 // what a part holds of the picture
    };
    struct Done {
        Key key;
        SDL_Surface* surface = nullptr;
        bool dropped = false;        // no frame asked for it lately: not rasterised
        Opaque opaque;
        UvRect part;
    };
    // A queued picture no frame has asked for in this many frames is dropped unrasterised (a
    // scene's first frame asks for pictures its components hide at once, every map say); one
    // asked for again is queued anew.
    static constexpr int64_t kStaleJobFrames = 20;

    // On any thread. For the painter the surface comes back premultiplied ARGB8888 already, so
    // the upload on the drawing thread is a plain copy.
    static SDL_Surface* rasterise(const Job& job, bool forPainter, Opaque& opaque);
    // The part's texels of the SVG, through the same rasteriser as the whole picture.
    static SDL_Surface* rasterisePart(const Job& job);
    void upload(Done& done);
    void request(const Key& key, int width, int height, bool now, UvRect part);
    void workerLoop();
    Sized sized(const Picture& picture, Vec2 shown) const;
    // The resident texture for the key, rasterising it (now or on a worker) when it is not;
    // nullptr while it is not ready. Keeps this frame's budget for small pictures.
    SDL_Texture* find(const Sized& s, UvRect part);
    SDL_Texture* nearest(const std::string& file, int step);
    // A resident part (or whole raster) of the file that holds all of `visible`, the nearest
    // in size to `step`.
    Entry* nearestCovering(const std::string& file, int step, const UvRect& visible);
    void evict(const Key& key);

    SDL_Renderer* renderer_;
    Options options_;
    std::map<Key, Entry> entries_;
    std::unordered_map<SDL_Texture*, Opaque> opaque_;   // of the resident textures that have some
    std::map<std::string, std::set<int>> stepsByFile_;   // whole rasters resident
    std::map<std::string, std::set<Key>> partsByFile_;   // parts resident
    std::set<Key> failed_;
    std::set<Key> inFlight_;     // requested, not yet uploaded (main thread's view)
    double budgetSeconds_ = 0;
    double spentSeconds_ = 0;   // this frame, on small pictures
    int missed_ = 0;
    size_t bytes_ = 0;
    int64_t frame_ = 0;
    int64_t destroyed_ = 0;
    std::vector<SDL_Texture*> destroyedSince_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable doneSignal_;
    std::deque<Job> jobs_;          // the one asked for last goes first
    int64_t frameSeen_ = 0;         // frame_, for the workers
    std::vector<Done> done_;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace plat::sdl
