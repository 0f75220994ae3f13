#pragma once
// Drawing geometry shared by the desktop and browser backends, free of SDL so it can be tested
// on its own: the letterbox that fits the reference screen into a window, affine maps from an
// object's box to window pixels, and the outlines of partly filled pictures.
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/ScreenView.h"

#include <vector>

namespace plat::sdl {

// Where the 1080 x 1920 reference screen sits in a window of the given pixel size: scaled
// uniformly to fit, centred, the rest left as bars.
struct Letterbox {
    float scale = 1.f;      // window pixels per reference pixel
    float offsetX = 0.f;    // window pixels left of the reference screen
    float offsetY = 0.f;
    int windowWidth = 0;
    int windowHeight = 0;
    // What the window shows of the world around the reference screen (reference pixels): the
    // world is drawn there too, and only outside it are there bars.
    ScreenView view;

    static Letterbox fit(int windowWidth, int windowHeight);
    Vec2 toWindow(Vec2 reference) const { return {offsetX + reference.x * scale, offsetY + reference.y * scale}; }
    Vec2 toReference(Vec2 window) const { return {(window.x - offsetX) / scale, (window.y - offsetY) / scale}; }
    // The reference screen's own rectangle in window pixels (x, y, w, h).
    float width() const { return kReferenceWidth * scale; }
    float height() const { return kReferenceHeight * scale; }
};

// p' = [a b; c d] p + t
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 t{};
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
    // this after other: (this * other)(p) = this(other(p))
    Affine operator*(const Affine& o) const;
    // Length in the output of a unit step along local x / y.
    float scaleX() const;
    float scaleY() const;
    // No rotation or shear: a plain (possibly mirrored) scale and a move.
    bool axisAligned() const;
    // Built from where the origin and the two unit steps land.
    static Affine fromPoints(Vec2 origin, Vec2 unitX, Vec2 unitY);
};

// A vertex of a picture outline: position in the box's local space (y up, origin at the
// centre) and its texture coordinate (u right, v down, 0..1 over the whole picture).
struct FillVertex {
    Vec2 local;
    Vec2 uv;
};

// The part of a w x h box that a picture filled to `amount` covers, as a triangle list
// (every three vertices one triangle). Horizontal fills from the left, vertical from the
// bottom, radial clockwise from twelve o'clock around the centre. Empty for amount <= 0.
std::vector<FillVertex> fillTriangles(Vec2 size, FillMethod method, float amount);

// The columns from..to (fractions 0..1 of the width) of a w x h box, as a triangle list whose
// texture coordinates are those of the whole box's picture: a picture drawn cut at its sides.
std::vector<FillVertex> boxColumns(Vec2 size, float from, float to);

// Where an input field's one line of text goes in its box (box units, origin at the centre):
// inside the inner edges (the padding, and room for the caret on the right), a line too long
// for them shows its end, where typing goes (or, for a hint, its start), and is cut at the
// edges; the caret follows the text's end and never leaves the inner box.
struct FieldLine {
    float left = 0.f;       // the whole line's left edge (it may lie left of the box)
    float cutFrom = 0.f;    // the part of the line drawn, as fractions of its width
    float cutTo = 1.f;
    float caretX = 0.f;     // the caret's centre
};
FieldLine fieldLine(float lineWidth, float boxWidth, float padding, float caretRoom, bool keepEnd);

// Bucketed raster scale for a picture shown at `wanted` times its natural size: steps of an
// eighth of an octave, so a picture that grows in an animation is rasterised a few times at
// most, never once per frame. Never below `wanted`.
float rasterScaleBucket(float wanted);

// Font pixel size to render text at for a shown size: whole pixels up to 32, then steps of
// about 3 %, so animated text reuses a handful of renders.
int fontPixelBucket(float shownPixels);

}  // namespace plat::sdl
