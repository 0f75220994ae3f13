#pragma once
// Runs a frame's draw commands on the renderer. Most of a frame is the same as the one before
// (the room, the counter, the shelves; only cats, cans and numbers move), and on a software
// rasteriser every full-screen layer costs milliseconds. So the compositor redraws only the
// regions where a command appeared, disappeared, moved or changed place in the order, less what
// an unchanged opaque picture drawn over the change hides (the cats breathing behind a dialog's
// panel change nothing on screen); a region wholly under an opaque picture is painted from that
// picture up. A frame with nothing visible changed is not drawn at all.
//
// Where the last frame is kept depends on the renderer. SDL's software renderer draws into the
// window's own pixels, which stay as they were between frames: the regions are redrawn there
// and only they are sent to the window (presentRegions). A GPU renderer's back buffer is
// undefined after a present, so the frame is kept in a screen-sized texture, redrawn there and
// copied whole to the window.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat::sdl {

struct DrawCommand {
    // BeginLayer: what follows up to its EndLayer is drawn into a transparent layer over dst,
    // then blended at color.a (a fading group); both carry the layer's dst and alpha.
    enum class Layer : uint8_t { None, Begin, End };
    Layer layer = Layer::None;
    SDL_Texture* texture = nullptr;   // null: plain colour
    bool geometry = false;            // triangles (vertices) instead of a rectangle copy
    SDL_Rect src{};                   // rectangle copies: texture pixels
    SDL_FRect dst{};                  // rectangle copies: window pixels
    int flip = SDL_FLIP_NONE;
    double angle = 0;                 // rectangle copies: degrees clockwise about dst's centre
    SDL_Color color{255, 255, 255, 255};
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

// Runs one command with SDL's own renderer (queued; SDL draws it at its next flush).
void drawWithSdl(SDL_Renderer* renderer, const DrawCommand& c, const SDL_Vertex* vertices);

class DirectPainter;

class Compositor {
public:
    explicit Compositor(SDL_Renderer* renderer);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // The frame being built.
    void begin(const SDL_Rect& screen, SDL_Color background, int outputWidth, int outputHeight);
    void add(const DrawCommand& c) { commands_.push_back(c); }
    std::vector<SDL_Vertex>& vertices() { return vertices_; }
    size_t commandCount() const { return commands_.size(); }
    SDL_FRect boundsAt(size_t i) const { return boundsOf(commands_[i]); }
    void setDst(size_t i, const SDL_FRect& dst) { commands_[i].dst = dst; }
    // Draws it (no present). `destroyed`: textures destroyed since the last frame; a new
    // texture may have the address of one of them, so a command with such a pointer never
    // counts as unchanged. Returns false when the frame is the same as the one on the window
    // and nothing was drawn (skip the present too), which only happens when `mayReuseWindow`.
    // Without `mayReuseWindow` (the window was resized or uncovered) a window-kept frame is
    // drawn and presented whole.
    bool finish(const std::vector<SDL_Texture*>& destroyed, bool mayReuseWindow);

    // Where a texture is wholly opaque (texture pixels), when known: a change that lies under
    // an unchanged opaque picture (the cats breathing behind a dialog's panel) changes nothing
    // on the window, so it is not redrawn. Unset: no picture hides anything.
    using OpaqueArea = std::function<bool(SDL_Texture*, SDL_Rect& texels)>;
    void setOpaqueArea(OpaqueArea lookup) { opaqueArea_ = std::move(lookup); }

    // Fading groups can be drawn as layers (our painter, or a renderer with render targets and
    // premultiplied blending); otherwise the renderer fades each part on its own.
    bool layers() const { return painter_ != nullptr || sdlLayers_; }

    // Off: every frame is drawn whole (what the partial redraw must look exactly like).
    void setEnabled(bool on) { enabled_ = on && (drawsOnWindow_ || SDL_RenderTargetSupported(renderer_) == SDL_TRUE); }
    // The renderer draws into the window's kept pixels (SDL's software renderer).
    bool drawsOnWindow() const { return drawsOnWindow_; }
    // Those frames are drawn by our own span filler rather than SDL's blitters (wherever
    // DirectPainter::canPaint; the picture caches then make their textures for it).
    bool direct() const { return painter_ != nullptr; }
    // After finish() on a window-kept frame: the window pixels to present; empty: all of them.
    const std::vector<SDL_Rect>& presentRegions() const { return presentRegions_; }
    struct Stats {
        size_t commands = 0;
        size_t redrawn = 0;      // commands run this frame
        double dirtyShare = 0;   // share of the screen redrawn, 0..1
        bool reused = false;     // nothing changed: the window keeps the last frame
        bool hidden = false;     // something changed, all of it under opaque pictures
        bool direct = false;     // drawn by our span filler
    };
    const Stats& stats() const { return stats_; }

    static constexpr int kMaxRegions = 8;

private:
    uint64_t hashOf(const DrawCommand& c) const;
    SDL_FRect boundsOf(const DrawCommand& c) const;
    // The window pixels the command is sure to cover opaquely; empty when none.
    SDL_Rect opaquePixels(const DrawCommand& c) const;
    // A change: the box it touches, and its place in this frame's order and in the last one's
    // (-1: not in that frame).
    struct Change {
        SDL_FRect box;
        long now = -1, last = -1;
    };
    // The pixels of the changes that can show on the window: less what unchanged opaque
    // commands drawn over them hide. unchangedFrom: each command's place last frame when it is
    // the same in the same order, else -1.
    std::vector<SDL_Rect> visibleParts(const std::vector<Change>& changes, const std::vector<long>& unchangedFrom,
                                       const std::vector<bool>& inLayer) const;
    void runCommand(const DrawCommand& c);
    void clearTo(const SDL_Rect* region);
    void setClip(const SDL_Rect* clip);
    void beginSdlLayer(const DrawCommand& c);
    void endSdlLayer(const DrawCommand& c);

    SDL_Renderer* renderer_;
    std::unique_ptr<DirectPainter> painter_;   // software renderer only
    bool directNow_ = false;                   // this frame is drawn by the painter
    bool enabled_ = true;
    bool drawsOnWindow_ = false;
    std::vector<SDL_Rect> presentRegions_;
    SDL_Texture* frame_ = nullptr;    // the last frame, kept
    bool sdlLayers_ = false;          // layers through render targets
    SDL_BlendMode premultipliedBlend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Texture*> layerTextures_;   // one per nesting depth, window-sized
    size_t layerDepth_ = 0;
    SDL_Rect clip_{};
    bool clipped_ = false;
    int frameW_ = 0, frameH_ = 0;
    bool presented_ = false;          // a frame drawn by this compositor is on the window
    SDL_Rect screen_{}, lastScreen_{};
    SDL_Color background_{}, lastBackground_{};
    int outW_ = 0, outH_ = 0;
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<uint64_t> lastHashes_;
    std::vector<SDL_FRect> lastBounds_;
    std::vector<SDL_Texture*> lastTextures_;
    std::vector<bool> lastInLayer_;   // drawn inside a fading group's layer
    OpaqueArea opaqueArea_;
    Stats stats_;
};

// Merges boxes into rectangles that do not overlap, for the redraw: nearby ones first, down to
// `maxRegions`, and no merge of overlapping ones that would mostly redraw what did not change
// (those are cut apart, which can leave a few pieces more than `maxRegions`).
std::vector<SDL_Rect> mergeRegions(std::vector<SDL_FRect> boxes, const SDL_Rect& screen, int maxRegions);
// The same for whole-pixel rectangles, taken as they are.
std::vector<SDL_Rect> mergeRegions(std::vector<SDL_Rect> rects, int maxRegions);
// The whole pixels a box may touch: one more on each side for filtering and anti-aliased edges.
SDL_Rect pixelBox(const SDL_FRect& box);

}  // namespace plat::sdl
