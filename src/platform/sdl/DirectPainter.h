#pragma once
// The software path's drawing: the compositor's commands written straight into the window's
// pixels with our own span filler, instead of SDL's software blitters (whose turned-picture
// path costs about 0.4 ms a cat bone). Pictures are read in place: on SDL's software renderer
// a streaming texture is a surface whose pixels SDL_LockTexture hands out as they are, so the
// picture caches make their textures streaming there (makeTexture), premultiplied once, and
// nothing is copied per frame.
//
// Anything the painter cannot read itself (a texture made elsewhere, a pixel format it does not
// know) is drawn by SDL and flushed at once, so the order of the commands holds either way.
//
// A frame's operations are recorded and painted when the frame ends (or before SDL draws
// anything), on a few threads at once: each paints every operation on its own share of the
// rows, so no pixel is written by two threads and each pixel sees the operations in order.
#include "platform/sdl/Compositor.h"
#include "platform/sdl/SpanFiller.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace plat::sdl {

class DirectPainter {
public:
    // Usable only on SDL's software renderer, and only when reading a streaming texture back
    // gives the pixels written to it (canPaint).
    // threads: painting threads in all, this one included (0: by the processor count).
    explicit DirectPainter(SDL_Renderer* renderer, int threads = 0);
    ~DirectPainter();
    DirectPainter(const DirectPainter&) = delete;
    DirectPainter& operator=(const DirectPainter&) = delete;
    static bool canPaint(SDL_Renderer* renderer);
    bool usable() const { return usable_; }

    // Opens the window's pixels for this frame. When they cannot be opened (locked, gone, a
    // format the filler does not write) the frame is painted offscreen instead (beginOffscreen):
    // SDL itself cannot draw it, as it would blend the premultiplied textures made for the
    // painter as straight alpha. False only when neither works.
    bool begin();
    // The frame in pixels of the painter's own, the window's size, which end() copies to the
    // window unblended. They start black each frame: the caller draws the whole frame then.
    bool beginOffscreen();
    bool offscreen() const { return offscreen_; }
    void end();   // paints what is recorded
    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    void setClip(const SDL_Rect* clip);   // null: the whole window
    void clear(const SDL_Rect& rect, SDL_Color color);
    void run(const DrawCommand& c, const SDL_Vertex* vertices);
    // What is run between these is painted into a transparent layer over the window rectangle
    // (within the clip), which the end blends over what lies below at the alpha. Layers nest.
    void beginLayer(const SDL_Rect& rect);
    void endLayer(Uint8 alpha);

    // A texture from the surface. forPainter (where canPaint): one the painter reads in place,
    // streaming premultiplied ARGB8888 and marked as such (SDL itself would blend it as straight
    // alpha, so only the painter may draw it); otherwise SDL's plain static texture. Null on failure.
    static SDL_Texture* makeTexture(SDL_Renderer* renderer, SDL_Surface* surface, bool forPainter);
    // The surface as premultiplied ARGB8888 (what makeTexture then only copies), freeing the
    // given one; null when it cannot be converted. Safe on any thread.
    static SDL_Surface* premultiplied(SDL_Surface* surface);

    // The span filler's view of a 32-bit surface format; nothing for others.
    static std::optional<PixelLayout> layoutOf(Uint32 format);

private:
    struct Op {
        enum class Kind { Triangle, Clear, BeginLayer, EndLayer };
        PixelRect clip;
        Kind kind = Kind::Triangle;   // Clear: the clip filled with the colour
        int layer = -1;               // BeginLayer, EndLayer: its buffer; the clip is its rectangle
        bool textured = false;
        SpanVertex v[3];
        PixelSource source;
        Rgba8 color;
    };
    void runWithSdl(const DrawCommand& c, const SDL_Vertex* vertices);
    void flush();
    void showOwnPixels();   // offscreen: what is painted so far onto the window
    void paintShare(int share, int shares) const;
    void workerLoop(int index);

    SDL_Renderer* renderer_;
    bool usable_ = false;
    bool open_ = false;
    bool offscreen_ = false;
    std::vector<uint32_t> own_;           // the offscreen frame, ARGB8888
    SDL_Texture* ownTexture_ = nullptr;   // what copies it to the window
    int ownW_ = 0, ownH_ = 0;
    PixelTarget target_;
    SDL_Rect clip_{};
    bool clipped_ = false;
    std::vector<Op> ops_;
    std::vector<std::vector<uint32_t>> layers_;   // buffers of this frame's layers, reused
    size_t layersUsed_ = 0;
    bool paintedLayers_ = false;                   // this frame used a layer
    std::vector<int> openLayers_;                  // recorded and not yet ended

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    uint64_t round_ = 0;
    int shares_ = 1;     // this round
    int pending_ = 0;    // workers still painting this round
    bool stopping_ = false;
};

}  // namespace plat::sdl
