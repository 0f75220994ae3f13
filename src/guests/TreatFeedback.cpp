/*
 * Launches the flying icons that answer a treat or the toy. treatGiven() aims an icon once, at a
 * point worked out at launch, while toyGiven() sends icon 0 at the paw and update() re-aims it for
 * as long as it flies.
 */
#include "guests/TreatFeedback.h"

#include "platform/Flight.h"
#include "platform/Wiring.h"
#include "platform/World.h"

#include <algorithm>
#include <string>

void TreatFeedback::listHandles(plat::Wiring& w) const {
    for (size_t i = 0; i < icons.size(); ++i) w("icons[" + std::to_string(i) + "]", icons[i]);
    w("paw", paw);
}

plat::Vec2 TreatFeedback::treatTarget(int cats) const {
    // At least one place is counted, so the mean below never divides by zero. For three cats, x is
    // the mean of slotX(0), slotX(1) and slotX(2).
    const int n = std::max(1, cats);
    float x = 0.f;
    if (slotX) {
        for (int k = 0; k < n; ++k) x += slotX(k);
        x /= static_cast<float>(n);
    }
    return {x, queueY};
}

void TreatFeedback::treatGiven(int button, int cats) {
    // Index 0 is the toy's, launched by toyGiven(), so only 1 to 3 pass here.
    if (button < 1 || static_cast<size_t>(button) >= kButtons) return;
    const size_t i = static_cast<size_t>(button);
    if (plat::Flight* f = icons[i].get()) f->launch(from[i], treatTarget(cats));
}

// The paw in canvas pixels (the camera looks at the world's origin), never above the screen.
plat::Vec2 TreatFeedback::pawTarget() const {
    const plat::SceneObject* p = paw.get();
    if (!p) return {0.f, chaseTop};
    const plat::Vec2 at = p->worldPosition() * plat::kPixelsPerUnit;
    return {at.x, std::min(at.y, chaseTop)};
}

void TreatFeedback::toyGiven() {
    if (plat::Flight* f = icons[0].get()) f->launch(from[0], pawTarget());
}

void TreatFeedback::update() {
    // The wand follows the paw as it flees.
    if (plat::Flight* f = icons[0].get(); f && f->flying()) f->retarget(pawTarget());
}
