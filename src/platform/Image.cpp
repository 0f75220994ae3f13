/*
 * Sets an image's fill and picture; while unattached it has no World to load from and stores just
 * the path.
 */
#include "platform/Image.h"
#include "platform/World.h"

#include <algorithm>

namespace plat {

void Image::setFillAmount(float f) {
    // Only NaN differs from itself, and clamp would let it through.
    if (f != f) f = 0.f;
    fill_ = std::clamp(f, 0.f, 1.f);
}

void Image::setPicture(const std::string& path) {
    if (attached()) picture = world().resources().picture(path);
    else picture = Picture{path, {}, {}};
}

}  // namespace plat
