#pragma once
// Korean text with SDL_ttf: the font metrics the engine asks for preferred sizes, and text
// rendered to textures only when it changes (a texture per text, size and weight, kept while
// it is drawn, dropped a few seconds after it was last drawn).
#include "platform/Device.h"
#include "platform/Text.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace plat::sdl {

// The font files: CATCOUNTER_FONT / CATCOUNTER_FONT_BOLD, else Debian's fonts-nanum.
struct FontFiles {
    std::string regular;
    std::string bold;     // may equal regular (then drawn with the bold style)
    static FontFiles find(const std::string& requested = {});
};

class TextRenderer : public FontMetrics {
public:
    // painterTextures: textures for our own software painter (DirectPainter).
    explicit TextRenderer(SDL_Renderer* renderer, int staleFrames = 240, bool painterTextures = false);
    ~TextRenderer() override;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Reads the font files; false (logged) when the regular one cannot be used.
    bool open(const FontFiles& files);
    bool ready() const { return !regular_.empty(); }

    // FontMetrics: reference pixels at the font size (no wrapping; lines split on '\n').
    Vec2 measure(const std::string& utf8, float fontSize) const override { return measure(utf8, fontSize, false); }
    Vec2 measure(const std::string& utf8, float fontSize, bool bold) const override;

    struct Rendered {
        SDL_Texture* texture = nullptr;   // white glyphs; tint with colour and alpha modulation
        int width = 0, height = 0;        // pixels at `pixelSize`
        int pixelSize = 0;
    };
    // White text at the pixel size, wrapped at wrapWidth pixels (0: only at '\n'), lines aligned.
    // nullptr for empty text or when no font is open.
    const Rendered* render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, TextAlign align);

    void beginFrame() {
        ++frame_;
        deferred_ = 0;
        spentSeconds_ = 0;
    }
    // A bound on the seconds a frame spends rendering new texts (0: none); past it a new text is
    // left for the next frame (render gives nullptr) and counted.
    void setFrameBudget(double seconds) { budgetSeconds_ = seconds; }
    int deferredThisFrame() const { return deferred_; }
    void endFrame();
    size_t residentCount() const { return cache_.size(); }
    int64_t generation() const { return destroyed_; }   // textures destroyed so far
    // The textures destroyed since the last call (a new texture may reuse one's address).
    std::vector<SDL_Texture*> takeDestroyed() { return std::exchange(destroyedSince_, {}); }

private:
    TTF_Font* font(int pixelSize, bool bold) const;

    struct Key {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrap = 0;
        int align = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        Rendered r;
        int64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    int staleFrames_;
    bool painterTextures_;
    std::vector<char> regular_, bold_;
    bool synthesiseBold_ = false;
    bool drawTexts_ = true;
    mutable std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry> cache_;
    int64_t frame_ = 0;
    double budgetSeconds_ = 0;
    double spentSeconds_ = 0;
    int deferred_ = 0;
    int64_t destroyed_ = 0;
    std::vector<SDL_Texture*> destroyedSince_;
};

}  // namespace plat::sdl
