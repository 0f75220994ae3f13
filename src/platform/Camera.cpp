/*
 * Converts between reference pixels, y down from the top left, and world units, y up around the
 * camera's centre. The static versions do the arithmetic; the members supply the object's position
 * and halfHeight.
 */
#include "platform/Camera.h"

#include "platform/SceneObject.h"

namespace plat {

float Camera::pixelsPerUnit() const {
    return halfHeight > 0 ? (kReferenceHeight / 2) / halfHeight : kPixelsPerUnit;
}

Vec2 Camera::screenToWorld(Vec2 s, Vec2 centre, float halfHeight) {
    // A halfHeight of 0 or less uses the default scale, avoiding a division by zero.
    const float ppu = halfHeight > 0 ? (kReferenceHeight / 2) / halfHeight : kPixelsPerUnit;
    return {centre.x + (s.x - kReferenceWidth / 2) / ppu, centre.y + (kReferenceHeight / 2 - s.y) / ppu};
}

Vec2 Camera::worldToScreen(Vec2 w, Vec2 centre, float halfHeight) {
    const float ppu = halfHeight > 0 ? (kReferenceHeight / 2) / halfHeight : kPixelsPerUnit;
    return {kReferenceWidth / 2 + (w.x - centre.x) * ppu, kReferenceHeight / 2 - (w.y - centre.y) * ppu};
}

Vec2 Camera::screenToWorld(Vec2 s) const { return screenToWorld(s, object().worldPosition(), halfHeight); }
Vec2 Camera::worldToScreen(Vec2 w) const { return worldToScreen(w, object().worldPosition(), halfHeight); }

}  // namespace plat
