#include "platform/sdl/SpanFiller.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>


namespace plat::sdl {

namespace {
// x / 255 rounded, exact for 0 <= x <= 255 * 255.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t channelOf(uint32_t p, int shift) { return (p >> shift) & 255u; }

// Coordinates far outside any window only need to stay ordered; clamping keeps the integer
// conversions below defined for absurd scales.
constexpr double kFar = 1e7;

int ceilToInt(double v) { return static_cast<int>(std::ceil(std::clamp(v, -kFar, kFar))); }

// Texel positions in 16.16 fixed point. A texel step per pixel beyond 2^30 means the whole
// picture is far below one pixel; clamping it keeps the stepping inside int64.
int64_t toFixed(double v) {
    const double x = std::clamp(v, -1073741824.0, 1073741824.0) * 65536.0;
    return static_cast<int64_t>(x + (x < 0 ? -0.5 : 0.5));   // rounded half away, without a libm call per row
}

bool finite(const SpanVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + std::max(a.w, 0), b.x + std::max(b.w, 0));
    const int y1 = std::min(a.y + std::max(a.h, 0), b.y + std::max(b.h, 0));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

SpanFiller::SpanFiller(const PixelTarget& target) : target_(target) {
    if (!target_.pixels || target_.width <= 0 || target_.height <= 0 || target_.stride < target_.width) {
        target_.width = 0;
        target_.height = 0;
    }
    if (target_.keepsAlpha) target_.layout = PixelLayout{};
    clip_ = {target_.x, target_.y, target_.width, target_.height};
    const PixelLayout& l = target_.layout;
    opaqueBits_ = target_.keepsAlpha ? 0u : ~((255u << l.r) | (255u << l.g) | (255u << l.b));
    argb_ = l.r == 16 && l.g == 8 && l.b == 0;
}

void SpanFiller::setClip(const PixelRect& clip) {
    clip_ = intersect(clip, {target_.x, target_.y, target_.width, target_.height});
}

void SpanFiller::setRowShare(int count, int index) {
    shares_ = std::max(count, 1);
    share_ = std::clamp(index, 0, shares_ - 1);
}

void SpanFiller::clear(const PixelRect& rect, Rgba8 c) {
    const PixelRect r = intersect(rect, clip_);
    const PixelLayout& l = target_.layout;
    // A layer is cleared to the premultiplied colour, coverage included (transparent: all zero).
    const uint32_t p = target_.keepsAlpha ? premultiplied(c)
                                          : opaqueBits_ | (uint32_t{c.r} << l.r) | (uint32_t{c.g} << l.g) | (uint32_t{c.b} << l.b);
    for (int y = r.y; y < r.y + r.h; ++y) {
        if (!ownsRow(y)) continue;
        uint32_t* row = at(r.x, y);
        std::fill(row, row + r.w, p);
    }
}

// Two channels at a time: red and blue in one word, alpha and green in another.
constexpr uint32_t kLanes = 0x00FF00FFu;

// Every channel times k / 255, rounded.
inline uint32_t scale255(uint32_t p, uint32_t k) {
    uint32_t rb = (p & kLanes) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    uint32_t ag = ((p >> 8) & kLanes) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & kLanes)) & ~kLanes;
    return rb | ag;
}

// p towards q by f / 256 (f in 0..255), every channel.
inline uint32_t lerp(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((p & kLanes) * g + (q & kLanes) * f) >> 8) & kLanes;
    const uint32_t ag = (((p >> 8) & kLanes) * g + ((q >> 8) & kLanes) * f) & ~kLanes;
    return rb | ag;
}

PixelRect SpanFiller::largestOpaqueRect(const uint32_t* pixels, int width, int height, int stride, uint32_t alphaMask) {
    PixelRect best;
    if (!pixels || width <= 0 || height <= 0 || stride < width || alphaMask == 0) return best;
    // Row by row, each column's run of opaque pixels ending at this row; the largest rectangle
    // under that histogram, with a stack of columns of rising height.
    std::vector<int> run(static_cast<size_t>(width) + 1, 0);
    std::vector<int> stack;
    stack.reserve(static_cast<size_t>(width) + 1);
    int64_t bestArea = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) run[x] = (row[x] & alphaMask) == alphaMask ? run[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            const int h = x < width ? run[x] : 0;   // the sentinel closes every open column
            while (!stack.empty() && run[stack.back()] >= h) {
                const int top = stack.back();
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const int64_t area = static_cast<int64_t>(run[top]) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {left, y - run[top] + 1, x - left, run[top]};
                }
            }
            if (x < width) stack.push_back(x);
        }
    }
    return best;
}

uint32_t SpanFiller::premultiplied(Rgba8 c) {
    const uint32_t a = c.a;
    return (a << 24) | (div255(c.r * a) << 16) | (div255(c.g * a) << 8) | div255(c.b * a);
}

template <bool Argb>
inline void SpanFiller::put(uint32_t* out, uint32_t c, uint32_t opaque, const PixelLayout& l) {
    const uint32_t a = c >> 24;
    if (a == 0) return;
    if constexpr (Argb) {
        // Premultiplied source over: nothing can carry into the next channel.
        *out = a == 255 ? (c | opaque) : ((c + scale255(*out, 255 - a)) | opaque);
    } else {
        const uint32_t d = *out, inv = 255 - a;
        const uint32_t r = std::min(255u, channelOf(c, 16) + div255(channelOf(d, l.r) * inv));
        const uint32_t g = std::min(255u, channelOf(c, 8) + div255(channelOf(d, l.g) * inv));
        const uint32_t b = std::min(255u, channelOf(c, 0) + div255(channelOf(d, l.b) * inv));
        *out = opaque | (r << l.r) | (g << l.g) | (b << l.b);
    }
}

void SpanFiller::solidSpan(uint32_t* out, int n, uint32_t c) const {
    if (argb_ && (c >> 24) == 255) {
        std::fill(out, out + n, c | opaqueBits_);
        return;
    }
    const uint32_t opaque = opaqueBits_;
    const PixelLayout l = target_.layout;
    for (int i = 0; i < n; ++i) {
        if (argb_) put<true>(out + i, c, opaque, l);
        else put<false>(out + i, c, opaque, l);
    }
}

namespace {
// The texel at a 16.16 position, filtered; positions off the picture take its outermost texels.
inline uint32_t sampleClamped(const PixelSource& src, int64_t s, int64_t t) {
    const int64_t maxS = static_cast<int64_t>(src.width - 1) << 16, maxT = static_cast<int64_t>(src.height - 1) << 16;
    int x0, x1, y0, y1;
    uint32_t fx = 0, fy = 0;
    if (s <= 0) x0 = x1 = 0;
    else if (s >= maxS) x0 = x1 = src.width - 1;
    else {
        x0 = static_cast<int>(s >> 16);
        x1 = x0 + 1;
        fx = static_cast<uint32_t>(s >> 8) & 255u;
    }
    if (t <= 0) y0 = y1 = 0;
    else if (t >= maxT) y0 = y1 = src.height - 1;
    else {
        y0 = static_cast<int>(t >> 16);
        y1 = y0 + 1;
        fy = static_cast<uint32_t>(t >> 8) & 255u;
    }
    const uint32_t* r0 = src.pixels + static_cast<std::ptrdiff_t>(y0) * src.stride;
    const uint32_t* r1 = src.pixels + static_cast<std::ptrdiff_t>(y1) * src.stride;
    const uint32_t p00 = r0[x0], p01 = r0[x1], p10 = r1[x0], p11 = r1[x1];
    if (p00 == p01 && p00 == p10 && p00 == p11) return p00;
    return lerp(lerp(p00, p01, fx), lerp(p10, p11, fx), fy);
}

// The pixels [first, last) of a span whose position v + i * dv stays strictly inside
// (0, limit): there the filter needs no clamping.
void insideRange(int64_t v, int64_t dv, int64_t limit, int n, int& first, int& last) {
    auto inside = [&](int i) {
        const int64_t x = v + dv * i;
        return x > 0 && x < limit;
    };
    if (dv == 0) {
        if (!inside(0)) first = last = 0;
        return;
    }
    // From the exact crossing points, then nudged until both ends are inside (a line is
    // inside between two inside points).
    double a = (0.0 - static_cast<double>(v)) / static_cast<double>(dv);
    double b = (static_cast<double>(limit) - static_cast<double>(v)) / static_cast<double>(dv);
    if (a > b) std::swap(a, b);
    int lo = static_cast<int>(std::clamp(std::floor(a), -1.0, static_cast<double>(n)));
    int hi = static_cast<int>(std::clamp(std::ceil(b), -1.0, static_cast<double>(n)));
    lo = std::max({lo, first, 0});
    hi = std::min({hi + 1, last, n});
    while (lo < hi && !inside(lo)) ++lo;
    while (hi > lo && !inside(hi - 1)) --hi;
    first = lo;
    last = hi;
}

// The hot loop of a frame: an upright picture's span, nothing to modulate, into ARGB pixels.
// All by value and restrict, so the compiler keeps everything in registers.
void uprightSpan(uint32_t* __restrict out, int n, const uint32_t* __restrict r0, const uint32_t* __restrict r1,
                 int64_t s, int64_t ds, uint32_t fy, uint32_t opaque) {
    for (int i = 0; i < n; ++i, s += ds) {
        const int x = static_cast<int>(s >> 16);
        const uint32_t p00 = r0[x], p01 = r0[x + 1], p10 = r1[x], p11 = r1[x + 1];
        uint32_t p = p00;
        if (p00 != p01 || p00 != p10 || p00 != p11) {
            const uint32_t fx = static_cast<uint32_t>(s >> 8) & 255u;
            p = lerp(lerp(p00, p01, fx), lerp(p10, p11, fx), fy);
        }
        const uint32_t a = p >> 24;
        if (a == 255) out[i] = p | opaque;
        else if (a != 0) out[i] = (p + scale255(out[i], 255 - a)) | opaque;
    }
}
}  // namespace

template <bool Argb, bool Modulate>
void SpanFiller::texturedSpan(const Span& sp, const PixelSource& source, Rgba8 c) const {
    // Locals, so the stores into the target need not reload them.
    const PixelSource src = source;
    const uint32_t opaque = opaqueBits_;
    const PixelLayout layout = target_.layout;
    // A grey colour (white with some alpha: fading pictures) scales all four channels alike.
    const uint32_t k = c.a;
    const bool uniform = c.r == 255 && c.g == 255 && c.b == 255;
    const uint32_t cr = div255(c.r * k), cg = div255(c.g * k), cb = div255(c.b * k);
    auto emit = [&](uint32_t* out, uint32_t p) {
        if (p == 0) return;
        if constexpr (Modulate) {
            if (uniform) p = scale255(p, k);
            else
                p = (div255((p >> 24) * k) << 24) | (div255(channelOf(p, 16) * cr) << 16) |
                    (div255(channelOf(p, 8) * cg) << 8) | div255(channelOf(p, 0) * cb);
        }
        put<Argb>(out, p, opaque, layout);
    };
    const int64_t maxS = static_cast<int64_t>(src.width - 1) << 16, maxT = static_cast<int64_t>(src.height - 1) << 16;
    int first = 0, last = sp.n;
    insideRange(sp.s, sp.ds, maxS, sp.n, first, last);
    insideRange(sp.t, sp.dt, maxT, sp.n, first, last);
    if (first >= last) first = last = sp.n;
    // The ends that reach past the picture's edges, clamped texel by texel.
    for (int i = 0; i < first; ++i) emit(sp.out + i, sampleClamped(src, sp.s + sp.ds * i, sp.t + sp.dt * i));
    for (int i = last; i < sp.n; ++i) emit(sp.out + i, sampleClamped(src, sp.s + sp.ds * i, sp.t + sp.dt * i));

    int64_t s = sp.s + sp.ds * first, t = sp.t + sp.dt * first;
    if (sp.dt == 0) {
        // Upright pictures (most of a frame): the two source rows are the same along the span.
        const int y0 = static_cast<int>(t >> 16);
        const uint32_t fy = static_cast<uint32_t>(t >> 8) & 255u;
        const uint32_t* r0 = src.pixels + static_cast<std::ptrdiff_t>(y0) * src.stride;
        const uint32_t* r1 = r0 + src.stride;
        if constexpr (Argb && !Modulate) {
            uprightSpan(sp.out + first, last - first, r0, r1, s, sp.ds, fy, opaque);
            return;
        }
        if (fy == 0) {
            for (int i = first; i < last; ++i, s += sp.ds) {
                const int x = static_cast<int>(s >> 16);
                const uint32_t p0 = r0[x], p1 = r0[x + 1];
                emit(sp.out + i, p0 == p1 ? p0 : lerp(p0, p1, static_cast<uint32_t>(s >> 8) & 255u));
            }
            return;
        }
        for (int i = first; i < last; ++i, s += sp.ds) {
            const int x = static_cast<int>(s >> 16);
            const uint32_t p00 = r0[x], p01 = r0[x + 1], p10 = r1[x], p11 = r1[x + 1];
            if (p00 == p01 && p00 == p10 && p00 == p11) {
                emit(sp.out + i, p00);
                continue;
            }
            const uint32_t fx = static_cast<uint32_t>(s >> 8) & 255u;
            emit(sp.out + i, lerp(lerp(p00, p01, fx), lerp(p10, p11, fx), fy));
        }
        return;
    }
    for (int i = first; i < last; ++i, s += sp.ds, t += sp.dt) {
        const int x = static_cast<int>(s >> 16), y = static_cast<int>(t >> 16);
        const uint32_t* r0 = src.pixels + static_cast<std::ptrdiff_t>(y) * src.stride;
        const uint32_t* r1 = r0 + src.stride;
        const uint32_t p00 = r0[x], p01 = r0[x + 1], p10 = r1[x], p11 = r1[x + 1];
        if (p00 == p01 && p00 == p10 && p00 == p11) {
            emit(sp.out + i, p00);
            continue;
        }
        const uint32_t fx = static_cast<uint32_t>(s >> 8) & 255u, fy = static_cast<uint32_t>(t >> 8) & 255u;
        emit(sp.out + i, lerp(lerp(p00, p01, fx), lerp(p10, p11, fx), fy));
    }
}

void SpanFiller::triangle(const SpanVertex& v0, const SpanVertex& v1, const SpanVertex& v2, const PixelSource* src,
                          Rgba8 color) {
    if (color.a == 0 || clip_.w <= 0 || clip_.h <= 0) return;
    if (!finite(v0) || !finite(v1) || !finite(v2)) return;
    if (src && (!src->pixels || src->width <= 0 || src->height <= 0 || src->stride < src->width)) return;
    const SpanVertex* p[3] = {&v0, &v1, &v2};

    // Window pixel -> texel (texel centres at whole numbers), from the three vertices.
    double s0 = 0, t0 = 0, dsdx = 0, dsdy = 0, dtdx = 0, dtdy = 0;
    const double ex1 = double{v1.x} - v0.x, ey1 = double{v1.y} - v0.y;
    const double ex2 = double{v2.x} - v0.x, ey2 = double{v2.y} - v0.y;
    const double det = ex1 * ey2 - ex2 * ey1;
    if (!(std::fabs(det) > 1e-9)) return;   // no area: no pixel centre inside
    if (src) {
        const double w = src->width, h = src->height;
        s0 = double{v0.u} * w - 0.5;
        t0 = double{v0.v} * h - 0.5;
        const double ds1 = double{v1.u} * w - 0.5 - s0, ds2 = double{v2.u} * w - 0.5 - s0;
        const double dt1 = double{v1.v} * h - 0.5 - t0, dt2 = double{v2.v} * h - 0.5 - t0;
        dsdx = (ds1 * ey2 - ds2 * ey1) / det;
        dsdy = (ds2 * ex1 - ds1 * ex2) / det;
        dtdx = (dt1 * ey2 - dt2 * ey1) / det;
        dtdy = (dt2 * ex1 - dt1 * ex2) / det;
    }

    // Each edge ordered by y (then x), so an edge two triangles share is evaluated the same
    // way in both and their spans meet without a gap or an overlap.
    struct Edge {
        double x0, y0, x1, y1;
    };
    Edge edges[3];
    int edgeCount = 0;
    double ymin = kFar, ymax = -kFar;
    for (int k = 0; k < 3; ++k) {
        const SpanVertex* a = p[k];
        const SpanVertex* b = p[(k + 1) % 3];
        if (a->y > b->y || (a->y == b->y && a->x > b->x)) std::swap(a, b);
        ymin = std::min(ymin, double{a->y});
        ymax = std::max(ymax, double{b->y});
        if (a->y == b->y) continue;   // horizontal: never crossed by a row's centre line
        edges[edgeCount++] = {a->x, a->y, b->x, b->y};
    }
    const int rowBegin = std::max(clip_.y, ceilToInt(ymin - 0.5));
    const int rowEnd = std::min(clip_.y + clip_.h, ceilToInt(ymax - 0.5));
    const int colBegin = clip_.x, colEnd = clip_.x + clip_.w;
    const uint32_t solid = premultiplied(color);
    const bool white = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    for (int y = rowBegin; y < rowEnd; ++y) {
        if (!ownsRow(y)) continue;
        const double yc = y + 0.5;
        double xl = kFar, xr = -kFar;
        for (int k = 0; k < edgeCount; ++k) {
            const Edge& e = edges[k];
            if (yc < e.y0 || yc >= e.y1) continue;
            const double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (!(xl < xr)) continue;
        const int left = ceilToInt(xl - 0.5);
        const int xa = std::max(colBegin, left);
        const int xb = std::min(colEnd, ceilToInt(xr - 0.5));
        if (xa >= xb) continue;
        uint32_t* out = at(xa, y);
        if (!src) {
            solidSpan(out, xb - xa, solid);
            continue;
        }
        // Stepped from the span's own left end whatever the clip cuts off, so a pixel gets the
        // same texel position (and colour) in a region redrawn on its own as in the whole frame.
        const double xc = left + 0.5;
        const int64_t ds = toFixed(dsdx), dt = toFixed(dtdx);
        const int64_t skipped = xa - left;
        const Span span{out, xb - xa, toFixed(s0 + dsdx * (xc - v0.x) + dsdy * (yc - v0.y)) + ds * skipped,
                        toFixed(t0 + dtdx * (xc - v0.x) + dtdy * (yc - v0.y)) + dt * skipped, ds, dt};
        if (argb_ && white) texturedSpan<true, false>(span, *src, color);
        else if (argb_) texturedSpan<true, true>(span, *src, color);
        else if (white) texturedSpan<false, false>(span, *src, color);
        else texturedSpan<false, true>(span, *src, color);
    }
}

void SpanFiller::blendLayer(const PixelSource& layer, int layerX, int layerY, uint8_t alpha) {
    if (!layer.pixels || alpha == 0) return;
    const PixelRect r = intersect({layerX, layerY, layer.width, layer.height}, clip_);
    const uint32_t opaque = opaqueBits_;
    const PixelLayout l = target_.layout;
    for (int y = r.y; y < r.y + r.h; ++y) {
        if (!ownsRow(y)) continue;
        const uint32_t* in = layer.pixels + static_cast<std::ptrdiff_t>(y - layerY) * layer.stride + (r.x - layerX);
        uint32_t* out = at(r.x, y);
        for (int i = 0; i < r.w; ++i) {
            const uint32_t p = alpha == 255 ? in[i] : scale255(in[i], alpha);
            if (argb_) put<true>(out + i, p, opaque, l);
            else put<false>(out + i, p, opaque, l);
        }
    }
}

}  // namespace plat::sdl
