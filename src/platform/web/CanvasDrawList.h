#pragma once
// The browser backend's frame as a flat list of drawing commands for the page's Canvas 2D
// painter (web/painter.js): the scene tree walked and sorted as the desktop renderer does
// (canvases over the world, then drawing order, then tree order; images before bars before
// texts on one object), each command with the transform from its box (origin at the centre,
// y up) to reference-screen pixels (1080 x 1920, y down). The page adds the letterbox.
//
// Pictures and texts travel as ids into a string table; a string is sent to the page once,
// when it is first used (takeNewStrings). Nothing here touches the browser, so it is tested
// natively.
#include "platform/Math.h"
#include "platform/World.h"
#include "platform/draw/DrawItems.h"
#include "platform/draw/Geometry.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::web {

class CanvasDrawList {
public:
    enum Op : int { Picture = 1, Rect = 2, Label = 3, Field = 4, BeginLayer = 5, EndLayer = 6 };
    // Floats per command: op, the transform (a b c d tx ty), box w h, colour r g b a, four extras.
    //   Picture: picture id, fill method (-1 none, 0 horizontal, 1 vertical, 2 radial), fill amount, 0
    //   Label:   text id, font size (box units), bold + 2 * alignment (0 left, 1 centre, 2 right)
    //            + kFieldLine or kFieldHint (an input field's line: never wrapped, cut at the
    //            box's inner edges, its end in view; a hint its start), padding
    //   Field:   the focused input field's box: text id, font size, its character limit (0:
    //            none), 0 (the page lays a real text input over it so a phone's keyboard opens)
    //   BeginLayer, EndLayer: around a fading alpha group, drawn into a layer of its own at full
    //            strength and laid over what is below at the layer's alpha: alpha, 0, 0, 0 (the
    //            box is the reference screen)
    static constexpr int kStride = 17;
    static constexpr int kFieldLine = 8;
    static constexpr int kFieldHint = 16;

    // Builds the list for the world as it stands.
    void build(World& world);

    const std::vector<float>& commands() const { return cmds_; }
    size_t commandCount() const { return cmds_.size() / kStride; }
    const Color& background() const { return background_; }
    // Strings first used since the last call, as (id, text).
    std::vector<std::pair<int, std::string>> takeNewStrings();
    // Forgets every string (the page is told to do the same when it reloads its painter).
    void resetStrings();
    size_t stringCount() const { return ids_.size(); }
    // A picture's id is that of its file's path (the page reads the SVG from there).
    int idOf(const std::string& s);

private:
    class Steps;
    void emit(World& world, const sdl::DrawItem& it);
    void push(Op op, const sdl::Affine& m, Vec2 size, Color c, float e0 = 0, float e1 = 0, float e2 = 0, float e3 = 0);

    std::vector<sdl::DrawItem> items_;
    std::vector<sdl::DrawGroup> groups_;
    std::vector<float> cmds_;
    sdl::Affine worldToScreen_, canvasToScreen_;
    Color background_{0, 0, 0, 1};
    std::unordered_map<std::string, int> ids_;
    std::vector<std::pair<int, std::string>> fresh_;
};

}  // namespace plat::web
