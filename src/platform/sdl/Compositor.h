#pragma once
// Runs a frame's draw commands on the renderer. Most of a frame is the same as the one before
// (the room, the counter, the shelves; only cats, cans and numbers move), and on a software
// rasteriser every full-screen layer costs milliseconds. So the compositor keeps the last
// frame in a screen-sized texture and redraws only the regions where a command appeared,
// disappeared, moved or changed place in the order, then copies the texture to the window.
// A frame with nothing changed is not drawn at all.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace plat::sdl {

struct DrawCommand {
    SDL_Texture* texture = nullptr;   // null: plain colour
    bool geometry = false;            // triangles (vertices) instead of a rectangle copy
    SDL_Rect src{};                   // rectangle copies: texture pixels
    SDL_FRect dst{};                  // rectangle copies: window pixels
    int flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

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
    // Draws it (no present). `texturesChanged`: a texture was destroyed since the last frame,
    // so equal pointers no longer prove equal pictures. Returns false when the frame is the
    // same as the one on the window and nothing was drawn (skip the present too), which only
    // happens when `mayReuseWindow`.
    bool finish(bool texturesChanged, bool mayReuseWindow);

    void setEnabled(bool on) { enabled_ = on; }
    struct Stats {
        size_t commands = 0;
        size_t redrawn = 0;      // commands run this frame
        double dirtyShare = 0;   // share of the screen redrawn, 0..1
        bool reused = false;     // nothing changed: the window keeps the last frame
    };
    const Stats& stats() const { return stats_; }

    static constexpr int kMaxRegions = 4;

private:
    uint64_t hashOf(const DrawCommand& c) const;
    SDL_FRect boundsOf(const DrawCommand& c) const;
    void runCommand(const DrawCommand& c);
    void clearTo(const SDL_Rect* region);

    SDL_Renderer* renderer_;
    bool enabled_ = true;
    SDL_Texture* frame_ = nullptr;    // the last frame, kept
    int frameW_ = 0, frameH_ = 0;
    bool presented_ = false;          // a frame drawn by this compositor is on the window
    SDL_Rect screen_{}, lastScreen_{};
    SDL_Color background_{}, lastBackground_{};
    int outW_ = 0, outH_ = 0;
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<uint64_t> lastHashes_;
    std::vector<SDL_FRect> lastBounds_;
    Stats stats_;
};

// Merges boxes into at most `maxRegions` rectangles (nearby ones first), for the redraw.
std::vector<SDL_Rect> mergeRegions(std::vector<SDL_FRect> boxes, const SDL_Rect& screen, int maxRegions);

}  // namespace plat::sdl
