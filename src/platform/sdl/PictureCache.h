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
    };

    PictureCache(SDL_Renderer* renderer, Options options);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Texture for the picture shown at `shownPixels` (window pixels) this frame; nullptr while
    // nothing of it is ready (or it cannot be read).
    SDL_Texture* texture(const Picture& picture, Vec2 shownPixels);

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
        auto operator<=>(const Key&) const = default;
    };
    struct Opaque {
        int x = 0, y = 0, w = 0, h = 0;   // texture pixels; empty: none
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        int64_t lastUsed = 0;
    };
    struct Job {
        Key key;
        int width = 0, height = 0;   // 0: the picture's own size
        int64_t asked = 0;           // the last frame that asked for it
    };
    struct Done {
        Key key;
        SDL_Surface* surface = nullptr;
        bool dropped = false;        // no frame asked for it lately: not rasterised
        Opaque opaque;
    };
    // A queued picture no frame has asked for in this many frames is dropped unrasterised (a
    // scene's first frame asks for pictures its components hide at once, every map say); one
    // asked for again is queued anew.
    static constexpr int64_t kStaleJobFrames = 20;

    // On any thread. For the painter the surface comes back premultiplied ARGB8888 already, so
    // the upload on the drawing thread is a plain copy.
    static SDL_Surface* rasterise(const Job& job, bool forPainter, Opaque& opaque);
    void upload(Done& done);
    void request(const Key& key, int width, int height, bool now);
    void workerLoop();
    SDL_Texture* nearest(const std::string& file, int step);
    void evict(const Key& key);

    SDL_Renderer* renderer_;
    Options options_;
    std::map<Key, Entry> entries_;
    std::unordered_map<SDL_Texture*, Opaque> opaque_;   // of the resident textures that have some
    std::map<std::string, std::set<int>> stepsByFile_;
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
