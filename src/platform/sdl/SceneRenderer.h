#pragma once
// Draws the scene tree in drawing order (the engine's draw key: canvases over the world, then
// drawing order, then tree order): world objects through the main camera, canvas objects in
// reference pixels, all through the letterbox into the window. Images (with fill amounts and
// colour alpha), world pictures, bars, texts, input fields and posed skeletons.
#include "platform/sdl/Compositor.h"
#include "platform/draw/DrawItems.h"
#include "platform/draw/Geometry.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {
class Component;
class SceneObject;
}

namespace plat::sdl {

class PictureCache;
class TextRenderer;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, PictureCache& pictures, TextRenderer& texts);

    void setLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }

    // Clears and draws the whole frame (no present). With mayReuseWindow, a frame identical to
    // the one on the window is not drawn at all and false is returned (do not present).
    //
    // A new scene's first frames would rasterise every picture and text it shows at once (tens
    // of milliseconds, a hitch the player sees right after a tap), and so would a panel full of
    // new pictures. Instead, with mayHold, a frame rasterises its small pictures and its texts a
    // few milliseconds' worth at most, the large ones on the workers; while any of them is not
    // ready the window keeps the frame it shows (the old scene's last one, or the one before
    // the panel), and the first frame with nothing missing is drawn, at the latest
    // kMaxHeldSeconds after the hold began (whatever is missing then comes as it is ready:
    // frames go on being drawn without it, and no new hold begins until a frame has nothing
    // missing or the scene changes). Held frames return false too.
    bool render(World& world, bool mayReuseWindow = false, bool mayHold = false);
    static constexpr double kMaxHeldSeconds = 0.5;
    static constexpr double kHeldRasterSeconds = 0.006;   // pictures, and texts, each
    bool holding() const { return holding_; }
    // Frames held so far, over the renderer's life (benchmarks tell them from drawn ones).
    int64_t framesHeld() const { return framesHeld_; }
    // The steady clock the hold's time limit is measured on, in seconds (tests set their own).
    void setClock(std::function<double()> seconds) { clock_ = std::move(seconds); }

    // An input field had the focus in the last frame drawn.
    bool textInputWanted() const { return textWanted_; }
    struct Stats {
        int items = 0;       // drawables in the last frame
        int drawCalls = 0;
        int redrawnCalls = 0;   // commands run, once in each region redrawn (the rest stayed as drawn)
        double dirtyShare = 0;  // share of the screen redrawn
    };
    Compositor& compositor() { return compositor_; }
    const Stats& stats() const { return stats_; }

private:
    class Steps;
    void drawItem(World& world, const DrawItem& item);
    void drawImage(const DrawItem& item);
    void drawSprite(const DrawItem& item);
    void drawBar(const DrawItem& item);
    void drawText(const DrawItem& item);
    void drawField(const DrawItem& item);
    void drawSkeleton(World& world, const DrawItem& item);
    void drawLabel(const std::string& text, float fontSize, bool bold, Color color, TextAlign align, Vec2 boxSize,
                   const Affine& toWindow, float padding);

    // Draws the vertices (box-local positions, texture coordinates) with the texture (or
    // plain colour when null); a single upright quad goes through the blitter.
    void drawTriangles(SDL_Texture* texture, const std::vector<FillVertex>& verts, const Affine& toWindow, Color color);
    void drawBox(SDL_Texture* texture, Vec2 size, const Affine& toWindow, Color color);
    // An upright picture over its whole box: one that reaches far past the window is drawn
    // from a raster of the part the window shows, over that part's share of the box.
    void drawPicture(const Picture& picture, Vec2 size, const Affine& toWindow, Color color);
    // A picture this many windows wide or high is rasterised in part.
    static constexpr float kPartReach = 1.5f;

    SDL_Renderer* renderer_;
    PictureCache& pictures_;
    TextRenderer& texts_;
    Letterbox box_ = Letterbox::fit(1080, 1920);
    Affine worldToWindow_;
    Affine canvasToWindow_;
    int outW_ = 0, outH_ = 0;   // the window's pixels this frame
    std::vector<DrawItem> items_;
    std::vector<DrawGroup> groups_;
    Compositor compositor_;
    std::string scene_;          // the scene of the last frame rendered
    bool holding_ = false;
    bool holdSpent_ = false;      // a hold ran out with pictures still missing
    bool sceneChanged_ = false;   // the hold, if any, is a scene change's
    bool drawnOnce_ = false;
    std::function<double()> clock_;
    double heldSince_ = 0;   // clock_ when the hold began
    int heldFrames_ = 0;
    int64_t framesHeld_ = 0;
    std::vector<SDL_Texture*> destroyedWhileHeld_;
    bool textWanted_ = false;
    Stats stats_;
};

}  // namespace plat::sdl
