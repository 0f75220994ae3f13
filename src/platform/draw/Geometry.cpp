/*
 * Plane geometry for drawing: transforms, the fit of the reference frame into a window, partly
 * filled boxes as triangles, the place of a text line in its field, and size steps for
 * rasterising. Nothing here keeps state between calls. Boxes are centred on the origin with y up,
 * and their vertices share one mapping to texture coordinates, so a partial box shows the matching
 * part of its picture, not a squeezed whole.
 */
#include "platform/draw/Geometry.h"

#include <algorithm>
#include <cmath>

namespace plat::sdl {

// The smaller ratio keeps the whole reference frame visible, and the space left on the other axis
// is split evenly between both sides. Sizes below 1 count as 1, so the scale is never zero.
Letterbox Letterbox::fit(int w, int h) {
    Letterbox l;
    l.windowWidth = std::max(w, 1);
    l.windowHeight = std::max(h, 1);
    l.scale = std::min(static_cast<float>(l.windowWidth) / kReferenceWidth, static_cast<float>(l.windowHeight) / kReferenceHeight);
    l.offsetX = (static_cast<float>(l.windowWidth) - kReferenceWidth * l.scale) * 0.5f;
    l.offsetY = (static_cast<float>(l.windowHeight) - kReferenceHeight * l.scale) * 0.5f;
    l.view = ScreenView::fit(static_cast<float>(l.windowWidth), static_cast<float>(l.windowHeight));
    return l;
}

// The right-hand transform is applied first, so parent * child takes child space to the parent's
// parent.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + b * o.c;
    r.b = a * o.b + b * o.d;
    r.c = c * o.a + d * o.c;
    r.d = c * o.b + d * o.d;
    r.t = apply(o.t);
    return r;
}

// The length of a transformed unit axis; a mirrored axis still gives a positive scale.
float Affine::scaleX() const { return std::sqrt(a * a + c * c); }
float Affine::scaleY() const { return std::sqrt(b * b + d * d); }

// The tolerance grows with the scale: 2e-4 for a scale of 2. Mirroring passes, a quarter turn does
// not, since its size sits in b and c.
bool Affine::axisAligned() const {
    const float eps = 1e-4f * std::max({std::fabs(a), std::fabs(d), 1e-6f});
    return std::fabs(b) <= eps && std::fabs(c) <= eps;
}

// The points are where (0, 0), (1, 0) and (0, 1) end up.
Affine Affine::fromPoints(Vec2 o, Vec2 ux, Vec2 uy) {
    Affine r;
    r.a = ux.x - o.x;
    r.c = ux.y - o.y;
    r.b = uy.x - o.x;
    r.d = uy.y - o.y;
    r.t = o;
    return r;
}

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Texture v runs downwards, so the top edge gets 0. This divides by the size, so callers turn away
// empty boxes first.
FillVertex at(Vec2 local, Vec2 size) {
    return {local, {local.x / size.x + 0.5f, 0.5f - local.y / size.y}};
}

void quad(std::vector<FillVertex>& out, Vec2 size, Vec2 lo, Vec2 hi) {
    const FillVertex bl = at(lo, size), br = at({hi.x, lo.y}, size), tr = at(hi, size), tl = at({lo.x, hi.y}, size);
    out.insert(out.end(), {tl, tr, br, tl, br, bl});
}

// Where the ray from the centre at `angle` (clockwise from straight up) leaves the box.
Vec2 edgePoint(Vec2 half, float angle) {
    const float dx = std::sin(angle), dy = std::cos(angle);
    // The nearer wall wins. A direction almost parallel to a wall skips it, which avoids dividing
    // by nearly zero.
    float t = 1e30f;
    if (std::fabs(dx) > 1e-7f) t = std::min(t, half.x / std::fabs(dx));
    if (std::fabs(dy) > 1e-7f) t = std::min(t, half.y / std::fabs(dy));
    return {dx * t, dy * t};
}
}  // namespace

// Width 100 from 0.25 to 0.75 gives x from -25 to 25 and u from 0.25 to 0.75. An empty or reversed
// range gives no vertices.
std::vector<FillVertex> boxColumns(Vec2 size, float from, float to) {
    std::vector<FillVertex> out;
    from = std::clamp(from, 0.f, 1.f);
    to = std::clamp(to, 0.f, 1.f);
    if (!(to > from) || !(size.x > 0.f) || !(size.y > 0.f)) return out;
    const Vec2 half = size * 0.5f;
    quad(out, size, {-half.x + size.x * from, -half.y}, {-half.x + size.x * to, half.y});
    return out;
}

// Box 100, padding 10 and caret room 4 leave -40 to 36, a room of 76. A line of 152 keeping its
// end starts at -116 with cutFrom 0.5; keeping its start, it stays at -40 with cutTo 0.5.
FieldLine fieldLine(float lineWidth, float boxWidth, float padding, float caretRoom, bool keepEnd) {
    FieldLine f;
    const float innerLeft = -boxWidth * 0.5f + padding;
    // A box too narrow for its padding gets zero room, not a negative one.
    const float innerRight = std::max(innerLeft, boxWidth * 0.5f - padding - caretRoom);
    const float room = innerRight - innerLeft;
    f.left = innerLeft;
    if (lineWidth > room && lineWidth > 0.f) {
        if (keepEnd) {
            f.left = innerRight - lineWidth;
            f.cutFrom = (innerLeft - f.left) / lineWidth;
        } else {
            f.cutTo = room / lineWidth;
        }
    }
    const float end = std::min(f.left + std::max(lineWidth, 0.f), innerRight);
    // The caret sits in the middle of the room reserved after the text, but never inside the right
    // padding.
    f.caretX = std::min(end + caretRoom * 0.5f, boxWidth * 0.5f - padding);
    return f;
}

std::vector<FillVertex> fillTriangles(Vec2 size, FillMethod method, float amount) {
    std::vector<FillVertex> out;
    if (!(amount > 0.f) || !(size.x > 0.f) || !(size.y > 0.f)) return out;
    amount = std::min(amount, 1.f);
    const Vec2 half = size * 0.5f;
    switch (method) {
        case FillMethod::Horizontal:
            quad(out, size, {-half.x, -half.y}, {-half.x + size.x * amount, half.y});
            break;
        case FillMethod::Vertical:
            quad(out, size, {-half.x, -half.y}, {half.x, -half.y + size.y * amount});
            break;
        case FillMethod::Radial: {
            if (amount >= 1.f) {
                quad(out, size, {-half.x, -half.y}, half);
                break;
            }
            const float sweep = amount * 2.f * kPi;
            // The arguments are swapped because angles start at straight up, not at +x.
            const float corner = std::atan2(half.x, half.y);   // top-right corner, clockwise from up
            std::vector<float> angles{0.f};
            // The corners come in ascending order and each one passed adds a fan point, so the
            // fill follows the outline. A square at 0.25 gets angles 0, 45 and 90 degrees: two
            // triangles.
            for (float c : {corner, kPi - corner, kPi + corner, 2.f * kPi - corner})
                if (c < sweep) angles.push_back(c);
            angles.push_back(sweep);
            const FillVertex centre = at({0.f, 0.f}, size);
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                // Clockwise on screen: the triangle winds centre, later edge point, earlier one
                // in y-up space; SDL draws both windings, the order only keeps it tidy.
                out.push_back(centre);
                out.push_back(at(edgePoint(half, angles[i]), size));
                out.push_back(at(edgePoint(half, angles[i + 1]), size));
            }
            break;
        }
    }
    return out;
}

float rasterScaleBucket(float wanted) {
    if (!(wanted > 0.f)) return 0.f;
    // Rounds up to eighths of an octave: 1.5 becomes about 1.54. The small offset stops float
    // error from pushing a value already on a step to the next one, and the max below keeps the
    // result from falling under the wanted scale.
    const float steps = std::ceil(std::log2(wanted) * 8.f - 1e-4f);
    return std::max(std::exp2(steps / 8.f), wanted);
}

int fontPixelBucket(float shown) {
    if (!(shown > 0.f)) return 1;
    if (shown <= 32.f) return std::max(1, static_cast<int>(std::lround(shown)));
    // Above 32 the steps are a 24th of an octave, about 3 percent, rounded to the nearest: 100
    // becomes 99.
    const float steps = std::round(std::log2(shown) * 24.f);
    return static_cast<int>(std::lround(std::exp2(steps / 24.f)));
}

}  // namespace plat::sdl
