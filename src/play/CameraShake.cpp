/*
 * Jitters the main canvas around the position saved in start(), with a new random offset each
 * frame, and restores it once the time is up.
 */
#include "play/CameraShake.h"

#include "platform/World.h"

void CameraShake::start() {
    if (plat::SceneObject* canvas = MainCanvas.get()) originPos = canvas->localPosition();
}

plat::Sequence CameraShake::Shake(float _amount, float _duration) {
    float timer = 0.f;
    while (timer <= _duration) {
        // Offsets start from originPos, so they never add up.
        if (plat::SceneObject* canvas = MainCanvas.get())
            canvas->setLocalPosition(originPos + world().random().insideUnitCircle() * _amount);
        timer += world().time().deltaTime();
        co_await plat::nextFrame();
    }
    resetCanvas();
}

void CameraShake::resetCanvas() {
    if (plat::SceneObject* canvas = MainCanvas.get()) canvas->setLocalPosition(originPos);
}
