// Checks screenshots of the smoke test:
//   sdl_shotcheck scene FILE           the picture shows a scene: not blank, not one colour
//   sdl_shotcheck differ A B FRACTION  at least FRACTION of the pixels differ between A and B
// and, within a box of the reference screen (1080 x 1920 px, y down, scaled to the picture's
// size: L T R B as the game's "layout" dump gives them):
//   sdl_shotcheck drawn A B L T R B FRACTION    at least FRACTION of its pixels differ
//   sdl_shotcheck same A B L T R B FRACTION     at most FRACTION of its pixels differ
//   sdl_shotcheck colour FILE L T R B RRGGBB FRACTION
//                                      at least FRACTION of its pixels are that colour (each
//                                      channel within 40)
// Prints what it measured; exit 0 when the check holds, 1 when not, 2 on bad use.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {
SDL_Surface* load(const char* file) {
    SDL_Surface* raw = IMG_Load(file);
    if (!raw) {
        std::fprintf(stderr, "cannot read %s: %s\n", file, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

Uint32 pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + static_cast<size_t>(x)] & 0xFFFFFFu;
}

int scene(const char* file) {
    SDL_Surface* s = load(file);
    if (!s) return 1;
    std::map<Uint32, long> counts;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) ++counts[pixel(s, x, y)];
    long top = 0;
    for (const auto& [c, n] : counts) top = std::max(top, n);
    const double total = static_cast<double>(s->w) * s->h;
    const double share = static_cast<double>(top) / total;
    std::printf("%s: %dx%d, %zu colours, the commonest covers %.1f %%\n", file, s->w, s->h, counts.size(), share * 100.0);
    SDL_FreeSurface(s);
    // A drawn scene has pictures with gradients and edges: many colours, none covering most of it.
    return counts.size() >= 256 && share < 0.5 ? 0 : 1;
}

int differ(const char* a, const char* b, double want) {
    SDL_Surface* x = load(a);
    SDL_Surface* y = load(b);
    if (!x || !y || x->w != y->w || x->h != y->h) {
        std::fprintf(stderr, "%s and %s cannot be compared\n", a, b);
        return 1;
    }
    long diff = 0;
    for (int j = 0; j < x->h; ++j)
        for (int i = 0; i < x->w; ++i) diff += pixel(x, i, j) != pixel(y, i, j);
    const double share = static_cast<double>(diff) / (static_cast<double>(x->w) * x->h);
    std::printf("%s vs %s: %.2f %% of the pixels differ (want at least %.2f %%)\n", a, b, share * 100.0, want * 100.0);
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return share >= want ? 0 : 1;
}
// A box of the reference screen, in the picture's pixels.
struct Area {
    int x0, y0, x1, y1;
    long pixels() const { return static_cast<long>(x1 - x0) * (y1 - y0); }
};

bool area(const SDL_Surface* s, char** v, Area& out) {
    double b[4];
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        b[i] = std::strtod(v[i], &end);
        if (end == v[i] || *end) {
            std::fprintf(stderr, "bad box value %s\n", v[i]);
            return false;
        }
    }
    const double sx = s->w / 1080.0, sy = s->h / 1920.0;
    out = {std::clamp(static_cast<int>(b[0] * sx), 0, s->w), std::clamp(static_cast<int>(b[1] * sy), 0, s->h),
           std::clamp(static_cast<int>(b[2] * sx), 0, s->w), std::clamp(static_cast<int>(b[3] * sy), 0, s->h)};
    if (out.pixels() <= 0) {
        std::fprintf(stderr, "the box %s %s %s %s is empty on the picture\n", v[0], v[1], v[2], v[3]);
        return false;
    }
    return true;
}

// "drawn" (want at least FRACTION differing) or "same" (at most FRACTION differing) within a box.
int inBox(const char* a, const char* b, char** box, double want, bool drawn) {
    SDL_Surface* x = load(a);
    SDL_Surface* y = load(b);
    Area r{};
    int status = 1;
    if (!x || !y || x->w != y->w || x->h != y->h) {
        std::fprintf(stderr, "%s and %s cannot be compared\n", a, b);
    } else if (area(x, box, r)) {
        long diff = 0;
        for (int j = r.y0; j < r.y1; ++j)
            for (int i = r.x0; i < r.x1; ++i) diff += pixel(x, i, j) != pixel(y, i, j);
        const double share = static_cast<double>(diff) / static_cast<double>(r.pixels());
        std::printf("%s vs %s in %s %s %s %s: %.1f %% of the pixels differ (want %s %.1f %%)\n", a, b, box[0], box[1],
                    box[2], box[3], share * 100.0, drawn ? "at least" : "at most", want * 100.0);
        status = (drawn ? share >= want : share <= want) ? 0 : 1;
    }
    if (x) SDL_FreeSurface(x);
    if (y) SDL_FreeSurface(y);
    return status;
}

int colour(const char* file, char** box, const char* hex, double want) {
    unsigned rgb = 0;
    if (std::sscanf(hex, "%6x", &rgb) != 1) {
        std::fprintf(stderr, "bad colour %s\n", hex);
        return 2;
    }
    SDL_Surface* s = load(file);
    Area r{};
    if (!s) return 1;
    int status = 1;
    if (area(s, box, r)) {
        long near = 0;
        for (int j = r.y0; j < r.y1; ++j)
            for (int i = r.x0; i < r.x1; ++i) {
                const Uint32 p = pixel(s, i, j);
                bool ok = true;
                for (int shift : {16, 8, 0})
                    ok = ok && std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) <= 40;
                near += ok;
            }
        const double share = static_cast<double>(near) / static_cast<double>(r.pixels());
        std::printf("%s in %s %s %s %s: %.1f %% of the pixels are near #%s (want at least %.1f %%)\n", file, box[0], box[1],
                    box[2], box[3], share * 100.0, hex, want * 100.0);
        status = share >= want ? 0 : 1;
    }
    SDL_FreeSurface(s);
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "scene" && argc == 3) return scene(argv[2]);
    if (cmd == "differ" && argc == 5) return differ(argv[2], argv[3], std::atof(argv[4]));
    if ((cmd == "drawn" || cmd == "same") && argc == 9)
        return inBox(argv[2], argv[3], argv + 4, std::atof(argv[8]), cmd == "drawn");
    if (cmd == "colour" && argc == 9) return colour(argv[2], argv + 3, argv[7], std::atof(argv[8]));
    std::fprintf(stderr,
                 "usage: sdl_shotcheck scene FILE | differ A B FRACTION | drawn A B L T R B FRACTION |\n"
                 "       same A B L T R B FRACTION | colour FILE L T R B RRGGBB FRACTION\n");
    return 2;
}
