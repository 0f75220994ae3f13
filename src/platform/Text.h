#pragma once
// A text label (UTF-8) drawn in its object's box.
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>

namespace plat {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
    PLAT_COMPONENT(Text)
public:
    Text() = default;
    explicit Text(std::string t, float size = 40.f) : text(std::move(t)), fontSize(size) {}

    std::string text;
    float fontSize = 40.f;            // reference pixels
    Color color{0.f, 0.f, 0.f, 1.f};
    TextAlign align = TextAlign::Center;
    bool bold = false;

    // Size the text needs at its font size (the backend's font metrics; headless estimates).
    float preferredWidth() const;
    float preferredHeight() const;
};

// Sets the text behind a pointer or handle; nothing happens when it is gone.
inline void setText(Text* t, std::string s) {
    if (t) t->text = std::move(s);
}
inline void setText(const ComponentRef<Text>& t, std::string s) { setText(t.get(), std::move(s)); }

}  // namespace plat
