#include "platform/Text.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
const FontMetrics& metricsOf(const Text& t) {
    static const EstimatedFontMetrics estimate;
    return t.attached() ? t.world().fonts() : static_cast<const FontMetrics&>(estimate);
}
}  // namespace

float fittedFontSize(const FontMetrics& m, const std::string& text, float fontSize, bool bold, Vec2 box, float minimum) {
    if (text.empty() || !(fontSize > 0.f) || !(box.x > 0.f) || !(box.y > 0.f)) return fontSize;
    const float lowest = std::min(fontSize, std::max(minimum, 1.f));
    const Vec2 full = m.measure(text, fontSize, bold);
    if (full.x <= box.x && full.y <= box.y) return fontSize;
    // Glyph widths scale with the size nearly in proportion; hinting and the renderer's size
    // steps make small sizes a little wider, so the estimate is checked and stepped down.
    float size = fontSize * std::min(full.x > 0.f ? box.x / full.x : 1.f, full.y > 0.f ? box.y / full.y : 1.f);
    size = std::max(lowest, std::min(size, fontSize));
    for (int i = 0; i < 8 && size > lowest; ++i) {
        const Vec2 at = m.measure(text, size, bold);
        if (at.x <= box.x && at.y <= box.y) break;
        size = std::max(lowest, size * 0.97f);
    }
    return size;
}

float Text::preferredWidth() const { return metricsOf(*this).measure(text, fontSize, bold).x; }

float Text::preferredHeight() const { return metricsOf(*this).measure(text, fontSize, bold).y; }

float Text::shownFontSize() const {
    if (!fit || !attached()) return fontSize;
    return fittedFontSize(metricsOf(*this), text, fontSize, bold, object().size(), minFontSize);
}

Vec2 Text::shownSize() const { return metricsOf(*this).measure(text, shownFontSize(), bold); }

}  // namespace plat
