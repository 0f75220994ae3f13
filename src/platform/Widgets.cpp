// Small widget bodies: button, text, bar, image, input field, sprite.
#include "Bar.h"
#include "Button.h"
#include "Image.h"
#include "InputField.h"
#include "SceneObject.h"
#include "Sprite.h"
#include "Text.h"
#include "World.h"

#include <algorithm>

namespace plat {

// Scene handlers run before program handlers, and empty ones are skipped.
void Button::click() {
    // Copies: a handler may remove or add handlers, or destroy this button.
    const auto scene = scene_;
    const auto program = program_;
    for (const auto& h : scene)
        if (h) h(*this);
    for (const auto& h : program)
        if (h) h();
}

float Text::preferredWidth() const {
    const FontMetrics& m = attached() ? world().fonts() : static_cast<const FontMetrics&>(EstimatedFontMetrics{});
    return m.measure(text, fontSize).x;
}

float Text::preferredHeight() const {
    const FontMetrics& m = attached() ? world().fonts() : static_cast<const FontMetrics&>(EstimatedFontMetrics{});
    return m.measure(text, fontSize).y;
}

// A minimum above the maximum drags the maximum along, since clamp needs an ordered range. With a
// range of 0 to 1, a minimum of 5 gives 5 to 5; the value becomes 5 and the handlers hear of it.
void Bar::setMinValue(float v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    setValue(value_);
}

void Bar::setMaxValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    setValue(value_);
}

void Bar::setValueWithoutNotify(float v) {
    if (v != v) v = min_;   // NaN
    value_ = std::clamp(v, min_, max_);
}

// Handlers are called only if the value differs after clamping, so pushing a full bar further up
// is silent. They run over a copy of the list, which a handler may change.
void Bar::setValue(float v) {
    const float old = value_;
    setValueWithoutNotify(v);
    if (value_ != old) {
        const auto hs = handlers_;
        for (const auto& h : hs)
            if (h) h(value_);
    }
}

// An empty range reads as 0 instead of dividing by zero.
float Bar::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void Image::setFillAmount(float f) {
    // NaN would pass through clamp unchanged, so it becomes 0 first.
    if (f != f) f = 0.f;
    fill_ = std::clamp(f, 0.f, 1.f);
}

void Image::setPicture(const std::string& path) {
    if (attached()) picture = world().resources().picture(path);
    else picture = Picture{path, {}, {}};
}

void Sprite::setPicture(const std::string& path) {
    if (attached()) picture = world().resources().picture(path);
    else picture = Picture{path, {}, {}};
}

namespace {
size_t codePoints(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: a two-byte letter
    // counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

// The character limit counts code points, not bytes, and typing stops at the first character
// beyond it.
void InputField::type(const std::string& utf8) {
    size_t have = codePoints(text);
    size_t i = 0;
    while (i < utf8.size()) {
        size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (i + len > utf8.size()) break;                       // a cut-off sequence is dropped
        if (characterLimit && have >= characterLimit) break;
        if (c >= 0x20 || c >= 0x80) text.append(utf8, i, len); // no control characters
        else { i += len; continue; }
        ++have;
        i += len;
    }
}

// Steps back over continuation bytes to the lead byte, so a whole code point goes at a time and
// the text stays valid UTF-8.
void InputField::erase(int n) {
    while (n-- > 0 && !text.empty()) {
        size_t i = text.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
        text.erase(i);
    }
}

void InputField::endEdit() {
    const auto hs = endEdit_;
    for (const auto& h : hs)
        if (h) h(text);
}

}  // namespace plat
