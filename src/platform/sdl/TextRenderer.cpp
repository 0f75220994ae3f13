/*
 * Finds font files, loads them into memory, and measures and draws text with SDL_ttf. Font bytes
 * read by open() back the fonts that font() opens on demand and keeps per pixel size and weight.
 * Both measure() and render() get their font there; render() also keeps each finished text as a
 * texture, which endFrame() drops once it has gone unused for long enough. open() has to come
 * before the first font is made, because open fonts keep reading from its buffers.
 */
#include "platform/sdl/TextRenderer.h"

#include "platform/sdl/DirectPainter.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace plat::sdl {

namespace {
bool readFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as a failure, so callers never hand a zero-length buffer to SDL_ttf.
    return !out.empty();
}

bool exists(const std::string& p) {
    // The error_code overload makes a path that cannot be examined count as absent instead of
    // throwing.
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}
}  // namespace

// Earlier sources win: the requested path, then the environment, then the fixed folders, then a
// search of the font trees. Regular and bold are settled separately, so they may come from
// different folders.
FontFiles FontFiles::find(const std::string& requested) {
    FontFiles f;
    const char* env = std::getenv("CATCOUNTER_FONT");
    const char* envBold = std::getenv("CATCOUNTER_FONT_BOLD");
    if (exists(requested)) f.regular = requested;
    else if (env && exists(env)) f.regular = env;
    if (envBold && exists(envBold)) f.bold = envBold;
    const char* dirs[] = {"/usr/share/fonts/truetype/nanum", "/usr/share/fonts/nanum", "/usr/local/share/fonts/nanum",
                          "/usr/share/fonts/TTF", "/usr/share/fonts/truetype"};
    for (const char* d : dirs) {
        if (f.regular.empty() && exists(std::string(d) + "/NanumGothic.ttf")) f.regular = std::string(d) + "/NanumGothic.ttf";
        if (f.bold.empty() && exists(std::string(d) + "/NanumGothicBold.ttf")) f.bold = std::string(d) + "/NanumGothicBold.ttf";
    }
    if (f.regular.empty()) {
        // Any Nanum Gothic face anywhere under the system font folders.
        std::error_code ec;
        for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
            if (!fs::is_directory(root, ec)) continue;
            // Errors land in ec and end the walk of this root instead of throwing. The first match
            // in directory order is taken, whatever its weight.
            for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (name.rfind("NanumGothic", 0) == 0 && it->path().extension() == ".ttf") {
                    f.regular = it->path().string();
                    break;
                }
            }
            if (!f.regular.empty()) break;
        }
    }
    // Equal paths tell open() that there is no separate bold face.
    if (f.bold.empty()) f.bold = f.regular;
    return f;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, int staleFrames, bool painterTextures)
    : renderer_(renderer), staleFrames_(staleFrames), painterTextures_(painterTextures) {
    // The smoke test compares screenshots with and without texts to prove texts are drawn.
    const char* off = std::getenv("CATCOUNTER_SDL_NO_TEXT");
    // Unset, empty or starting with 0 keeps texts on; a value such as 1 turns them off.
    drawTexts_ = !(off && *off && *off != '0');
}

TextRenderer::~TextRenderer() {
    for (auto& [k, e] : cache_) SDL_DestroyTexture(e.r.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

bool TextRenderer::open(const FontFiles& files) {
    if (files.regular.empty() || !readFile(files.regular, regular_)) {
        logError("no font for text: install fonts-nanum or set CATCOUNTER_FONT to a .ttf file");
        regular_.clear();
        return false;
    }
    // A missing bold face is no failure: bold_ stays empty and font() styles the regular face
    // instead.
    if (files.bold == files.regular || !readFile(files.bold, bold_)) {
        bold_.clear();
        synthesiseBold_ = true;
    }
    logInfo("text font " + files.regular);
    return true;
}

TTF_Font* TextRenderer::font(int px, bool bold) const {
    if (regular_.empty()) return nullptr;
    // Clamped before the key is built, so sizes 0 and 1 share one font.
    px = std::clamp(px, 1, 1000);
    const auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::vector<char>& data = (bold && !bold_.empty()) ? bold_ : regular_;
    // The buffer outlives every font made from it; the stream is closed with the font.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!f) {
        logOnce(LogLevel::Error, "ttf-open", std::string("cannot open the font: ") + TTF_GetError());
    } else if (bold && bold_.empty() && synthesiseBold_) {
        TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    // A failed open is stored as null too, so it is not tried again on every call.
    fonts_[key] = f;
    return f;
}

Vec2 TextRenderer::measure(const std::string& s, float fontSize, bool bold) const {
    const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
    TTF_Font* f = font(px, bold);
    if (!f) return EstimatedFontMetrics().measure(s, fontSize);
    // Fonts open at whole pixel sizes, so the result is scaled back: size 20.4 is measured at 20
    // and multiplied by 1.02.
    const float k = fontSize / static_cast<float>(px);
    int widest = 0, lines = 0;
    size_t start = 0;
    for (;;) {
        const size_t nl = s.find('\n', start);
        const std::string line = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        // Empty lines count towards the height: "a\n\nb" is three lines high, and an empty string
        // is one.
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return {static_cast<float>(widest) * k, static_cast<float>(lines * TTF_FontLineSkip(f)) * k};
}

// The result points into cache_, so it must not be kept past the entry's removal in endFrame().
// Null means there is nothing to draw now.
const TextRenderer::Rendered* TextRenderer::render(const std::string& s, int px, bool bold, int wrap, TextAlign align) {
    if (s.empty() || !drawTexts_) return nullptr;
    Key key{s, px, bold, std::max(wrap, 0), static_cast<int>(align)};
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.r.texture ? &it->second.r : nullptr;
    }
    // Checked only after the cache lookup, so finished texts still appear once the budget is
    // spent. Nothing is cached here, so a later call can try again. The last text started may
    // overrun the budget.
    if (budgetSeconds_ > 0 && spentSeconds_ >= budgetSeconds_) {
        ++deferred_;
        return nullptr;
    }
    const auto started = std::chrono::steady_clock::now();
    // Adds the elapsed time when the scope ends, so failed renders are charged as well.
    struct Spent {
        double& total;
        std::chrono::steady_clock::time_point from;
        ~Spent() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count(); }
    } spent{spentSeconds_, started};
    Entry e;
    e.lastUsed = frame_;
    if (TTF_Font* f = font(px, bold)) {
        // Set before every render because one font serves all alignments.
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white, static_cast<Uint32>(key.wrap));
        if (surf) {
            e.r.texture = DirectPainter::makeTexture(renderer_, surf, painterTextures_);
            e.r.width = surf->w;
            e.r.height = surf->h;
            e.r.pixelSize = px;
            SDL_FreeSurface(surf);
            if (e.r.texture) SDL_SetTextureBlendMode(e.r.texture, SDL_BLENDMODE_BLEND);
        } else {
            logOnce(LogLevel::Warning, "ttf-render", std::string("cannot render a text: ") + TTF_GetError());
        }
    }
    // Stored even without a texture, so a text that failed is not rendered again while its entry
    // lasts.
    auto& slot = cache_[key] = e;
    return slot.r.texture ? &slot.r : nullptr;
}

void TextRenderer::endFrame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // With staleFrames_ at 2, an entry last used in frame 10 survives frame 12 and goes in
        // frame 13.
        if (frame_ - it->second.lastUsed > staleFrames_) {
            // The address is noted before the texture is destroyed; entries without a texture add
            // none.
            if (it->second.r.texture) destroyedSince_.push_back(it->second.r.texture);
            SDL_DestroyTexture(it->second.r.texture);
            ++destroyed_;
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace plat::sdl
