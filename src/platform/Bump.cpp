/*
 * Runs a timed swell of an object's drawing and its optional sparkle. The clock t_ is negative
 * while idle; hit() sets it to 0, update() advances it and finish() restores the scale and hides
 * the sparkle.
 */
#include "platform/Bump.h"

#include "platform/Image.h"
#include "platform/World.h"

#include <cmath>

namespace plat {

void Bump::hit() {
    t_ = 0.f;
    if (SceneObject* s = sparkle.get()) {
        s->setActive(true);
        s->setAlpha(1.f);
        s->setDisplayScale(0.5f);
    }
}

void Bump::update() {
    if (t_ < 0.f) return;
    t_ += static_cast<float>(world().time().deltaTime());
    // Zero or negative seconds end the swell on the first update. The square root below puts the
    // peak at k = 0.25.
    const float k = seconds > 0.f ? t_ / seconds : 1.f;
    if (k >= 1.f) {
        finish();
        return;
    }
    // Up quickly, down softly.
    object().setDisplayScale(1.f + amount * std::sin(3.14159265f * std::sqrt(k)));
    if (SceneObject* s = sparkle.get()) {
        s->setDisplayScale(0.5f + 0.8f * k);
        // Opaque for the first half, then fading: 0.5 at k = 0.75.
        s->setAlpha(k < 0.5f ? 1.f : 2.f * (1.f - k));
    }
}

void Bump::finish() {
    t_ = -1.f;
    object().setDisplayScale(1.f);
    if (SceneObject* s = sparkle.get()) s->setActive(false);
}

void Bump::onDisable() { finish(); }

Bump& Bump::cheer(SceneObject& obj, const std::string& sparklePicture, Vec2 at, Vec2 size) {
    Bump* bump = obj.getComponent<Bump>();
    // An existing bump is reused as it is, ignoring the picture, place and size given.
    if (!bump) {
        bump = &obj.addComponent<Bump>();
        SceneObject& s = obj.createChild("Sparkle");
        s.setLocalPosition(at);
        s.setSize(size.x, size.y);
        Image& picture = s.addComponent<Image>();
        picture.setPicture(sparklePicture);
        picture.raycastTarget = false;
        s.setActive(false);
        bump->sparkle = s.ref();
    }
    bump->hit();
    return *bump;
}

}  // namespace plat
