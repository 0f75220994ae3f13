#include "platform/Text.h"
#include "platform/World.h"

namespace plat {

float Text::preferredWidth() const {
    const FontMetrics& m = attached() ? world().fonts() : static_cast<const FontMetrics&>(EstimatedFontMetrics{});
    return m.measure(text, fontSize).x;
}

float Text::preferredHeight() const {
    const FontMetrics& m = attached() ? world().fonts() : static_cast<const FontMetrics&>(EstimatedFontMetrics{});
    return m.measure(text, fontSize).y;
}

}  // namespace plat
