#pragma once
// A picture drawn in its object's box, optionally filled only in part.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"

namespace plat {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
    PLAT_COMPONENT(Image)
    PLAT_ENGINE_KIND(Image)
public:
    Picture picture;                   // empty: a plain rectangle of `color`
    Color color{1.f, 1.f, 1.f, 1.f};   // tint and alpha
    bool filled = false;               // draw only fillAmount of the picture
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;         // blocks presses to buttons beneath it

    float fillAmount() const { return fill_; }
    void setFillAmount(float f);       // clamped to 0..1

    // Loads the picture by resource path (missing: logged once, empty picture).
    void setPicture(const std::string& resourcePath);
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

private:
    float fill_ = 1.f;
};

}  // namespace plat
