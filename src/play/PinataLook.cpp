/*
 * Maps the bar's fill to an index into the stage pictures and gives the sprite a new picture only
 * when that index changes.
 */
#include "play/PinataLook.h"

#include "platform/Bar.h"
#include "platform/Sprite.h"
#include "platform/Wiring.h"

#include <algorithm>

size_t PinataLook::stageFor(float value, float maxValue, size_t count) {
    if (count == 0 || maxValue <= 0.f) return 0;
    const float fill = std::clamp(value / maxValue, 0.f, 1.f);
    // With three stages, 50 of 100 gives 1.5 and so stage 1; a full bar gives 3, held to 2.
    return std::min(count - 1, static_cast<size_t>(fill * static_cast<float>(count)));
}

void PinataLook::listHandles(plat::Wiring& w) const { w("bar", bar)("picture", picture); }

void PinataLook::apply() {
    const plat::Bar* b = bar.get();
    plat::Sprite* s = picture.get();
    if (!b || !s || stages.empty()) return;
    const size_t stage = stageFor(b->value(), b->maxValue(), stages.size());
    if (stage == shown_) return;
    shown_ = stage;
    s->setPicture(stages[stage]);
}
