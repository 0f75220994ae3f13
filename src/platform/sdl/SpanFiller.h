#pragma once
// Our own rasteriser for the software path: textured and plain triangles written straight into
// a 32-bit pixel buffer (the window's own pixels), source-over blended, clipped to a rectangle.
// SDL's software renderer draws a turned picture through a scratch surface the size of its
// bounding box and samples the nearest texel; this fills spans row by row instead, maps each
// span back into the picture once and steps through it in fixed point, and filters bilinearly
// (so turned cat bones are smooth, not jagged). Kept free of SDL so its geometry can be tested.
#include <cstdint>

namespace plat::sdl {

// Bit positions of the 8-bit channels in a 32-bit pixel (ARGB8888 by default).
struct PixelLayout {
    int r = 16, g = 8, b = 0, a = 24;
};

// A pixel buffer written to: the target is opaque, the byte that is not colour is set to 255.
// A layer (keepsAlpha) is premultiplied ARGB8888 that keeps its coverage instead: what a
// fading group is drawn into before it is blended over the window at the group's alpha.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;   // pixels from one row to the next
    PixelLayout layout;
    int x = 0, y = 0;          // window position of the first pixel (coordinates stay the window's)
    bool keepsAlpha = false;   // a layer: ARGB8888 only
};

// A picture read from: ARGB8888 with premultiplied alpha (converted once when the texture is
// made), so filtering and blending work on all four channels at once.
struct PixelSource {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Window pixels; texture coordinates 0..1 over the whole source picture.
struct SpanVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
};

class SpanFiller {
public:
    explicit SpanFiller(const PixelTarget& target);

    // Nothing outside this rectangle (and the target) is ever written.
    void setClip(const PixelRect& clip);
    const PixelRect& clip() const { return clip_; }
    // Only the rows of one share of `count`: rows come in strips of 16, dealt round the shares,
    // so fillers on several threads can paint one frame without touching the same pixel.
    void setRowShare(int count, int index);

    // Opaque colour over the rectangle (within the clip), no blending.
    void clear(const PixelRect& rect, Rgba8 color);
    // One triangle; covers the pixels whose centres lie inside it (the left and top edges
    // inclusive, so triangles sharing an edge never cover a pixel twice). `source` null: the
    // plain colour; otherwise the picture filtered bilinearly (clamped at its edges) and
    // modulated by the colour. Degenerate, non-finite or empty input draws nothing.
    void triangle(const SpanVertex& v0, const SpanVertex& v1, const SpanVertex& v2, const PixelSource* source,
                  Rgba8 color);

    // A layer (premultiplied ARGB8888 whose first pixel is at window position layerX, layerY)
    // blended over the target at the alpha, within the clip and the rows of this share.
    void blendLayer(const PixelSource& layer, int layerX, int layerY, uint8_t alpha);

    // Straight-alpha colour to the premultiplied ARGB8888 the spans work in.
    static uint32_t premultiplied(Rgba8 color);

    // The largest rectangle of a picture's pixels whose alpha bits (alphaMask) are all set: where
    // it is drawn unfaded and untinted in alpha, nothing below it shows through (the compositor
    // leaves changes hidden under it unpainted). Empty when there is none.
    static PixelRect largestOpaqueRect(const uint32_t* pixels, int width, int height, int stride, uint32_t alphaMask);

private:
    struct Span {
        uint32_t* out;
        int n;
        int64_t s, t, ds, dt;   // texel position of the first pixel and its step, 16.16
    };
    template <bool Argb, bool Modulate>
    void texturedSpan(const Span& span, const PixelSource& src, Rgba8 color) const;
    template <bool Argb>
    static void put(uint32_t* out, uint32_t premultipliedArgb, uint32_t opaque, const PixelLayout& layout);
    void solidSpan(uint32_t* out, int n, uint32_t premultipliedArgb) const;

    bool ownsRow(int y) const { return shares_ <= 1 || ((y >> 4) % shares_) == share_; }
    uint32_t* at(int x, int y) const {
        return target_.pixels + static_cast<std::ptrdiff_t>(y - target_.y) * target_.stride + (x - target_.x);
    }

    PixelTarget target_;
    PixelRect clip_;
    int shares_ = 1, share_ = 0;
    uint32_t opaqueBits_ = 0;
    bool argb_ = false;   // the target keeps red, green and blue where ARGB8888 does
};

}  // namespace plat::sdl
