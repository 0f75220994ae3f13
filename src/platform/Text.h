#pragma once
// A text label (UTF-8) drawn in its object's box.
#include "platform/Component.h"
#include "platform/Device.h"
#include "platform/Math.h"

#include <string>

namespace plat {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
    PLAT_COMPONENT(Text)
    PLAT_ENGINE_KIND(Text)
public:
    Text() = default;
    explicit Text(std::string t, float size = 40.f) : text(std::move(t)), fontSize(size) {}

    std::string text;
    float fontSize = 40.f;            // reference pixels
    Color color{0.f, 0.f, 0.f, 1.f};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // Fit mode: a text too big for its box is drawn smaller, just small enough to fit it (width
    // and height), but never below minFontSize, where legibility wins and it may overflow.
    bool fit = false;
    float minFontSize = kLegibleFontSize;
    static constexpr float kLegibleFontSize = 22.f;   // reference pixels: 11 px in a 540 x 960 window

    // Size the text needs at its font size (the backend's font metrics; headless estimates).
    float preferredWidth() const;
    float preferredHeight() const;
    // The size it is drawn at: the font size, or in fit mode what fits the box.
    float shownFontSize() const;
    // The text's extent at the size it is drawn at (reference pixels, before scaling).
    Vec2 shownSize() const;
};

// The largest size not above fontSize at which the text fits the box, by the metrics (never
// below minimum). Shared by every backend so they shrink alike.
float fittedFontSize(const FontMetrics& metrics, const std::string& text, float fontSize, bool bold, Vec2 box,
                     float minimum);

// Turns fit mode on, for builders that chain: `fitted(label(...)).bold = true;`.
inline Text& fitted(Text& t) {
    t.fit = true;
    return t;
}

// Sets the text behind a pointer or handle; nothing happens when it is gone.
inline void setText(Text* t, std::string s) {
    if (t) t->text = std::move(s);
}
inline void setText(const ComponentRef<Text>& t, std::string s) { setText(t.get(), std::move(s)); }

}  // namespace plat
