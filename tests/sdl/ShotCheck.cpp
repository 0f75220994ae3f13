// Checks screenshots of the smoke test:
//   sdl_shotcheck scene FILE           the picture shows a scene: not blank, not one colour
//   sdl_shotcheck differ A B FRACTION  at least FRACTION of the pixels differ between A and B
// Prints what it measured; exit 0 when the check holds, 1 when not, 2 on bad use.
#include <SDL.h>
#include <SDL_image.h>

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
}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "scene" && argc == 3) return scene(argv[2]);
    if (cmd == "differ" && argc == 5) return differ(argv[2], argv[3], std::atof(argv[4]));
    std::fprintf(stderr, "usage: sdl_shotcheck scene FILE | differ A B FRACTION\n");
    return 2;
}
