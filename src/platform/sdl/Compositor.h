#pragma once
// Runs a frame's draw commands on the renderer. Most of a frame is the same as the one before
// (the room, the counter, the shelves; only cats, cans and numbers move), and on a software
// rasteriser every full-screen layer costs milliseconds. So the compositor keeps the longest
// run of leading commands that has stayed unchanged for a few frames baked into one
// screen-sized texture, and a frame then costs one copy of it plus whatever follows.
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
        size_t cached = 0;     // commands covered by the baked texture this frame
        bool baked = false;    // the baked texture was redrawn this frame
        bool reused = false;   // nothing changed: the window keeps the last frame
    };
    const Stats& stats() const { return stats_; }

private:
    bool sameCommand(size_t i) const;
    void run(size_t from, size_t to);
    void clearScreen();

    SDL_Renderer* renderer_;
    bool enabled_ = true;
    SDL_Texture* baked_ = nullptr;
    int bakedW_ = 0, bakedH_ = 0;
    size_t bakedCount_ = 0;      // commands in the baked texture (0: none)
    bool presented_ = false;     // a frame drawn by this compositor is on the window
    int stableFrames_ = 0;       // frames the current common prefix has held
    size_t stableLength_ = 0;
    SDL_Rect screen_{}, lastScreen_{};
    SDL_Color background_{}, lastBackground_{};
    int outW_ = 0, outH_ = 0;
    std::vector<DrawCommand> commands_, last_;
    std::vector<SDL_Vertex> vertices_, lastVertices_;
    Stats stats_;
};

}  // namespace plat::sdl
