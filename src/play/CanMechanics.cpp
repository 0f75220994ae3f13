#include "play/CanMechanics.h"

#include "play/MainGameControl.h"
#include "platform/Bar.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/Squash.h"
#include "platform/World.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// The tags of the ten drag points, in the order they are to be reached.
const std::array<std::string, 10>& dragPointTags() {
    static const std::array<std::string, 10> tags = [] {
        std::array<std::string, 10> t;
        for (size_t k = 0; k < t.size(); ++k) t[k] = "DragPoint" + std::to_string(k + 1);
        return t;
    }();
    return tags;
}

// A random variant of the tap sound, shared by the gauge and the pinata.
void tapSound(MainGameControl& c) {
    const int variant = c.world().random().rangeInclusive(0, 2);
    playSound(gaugeKnock(variant));
}

}  // namespace

bool CanMechanics::isTarget(const std::string& tag) {
    if (tag == "CanRing" || tag == "SliceEndPoint" || tag == "CanBody" || tag == "PinataBound") return true;
    for (const std::string& point : dragPointTags())
        if (tag == point) return true;
    return false;
}

bool CanMechanics::press(MainGameControl& c, const std::string& tag, plat::Vec2 at) {
    switch (c.curGame_) {
        case MainGameControl::touch: return pressTouch(c, tag);
        case MainGameControl::slice: pressSlice(c, tag, at); return false;
        case MainGameControl::gauge: return pressGauge(c, tag);
        case MainGameControl::pinata: return pressPinata(c, tag);
        default: return false;   // drag has no press rule; 0 is between servings
    }
}

void CanMechanics::hold(MainGameControl& c, bool hitSomething, const std::string& tag, plat::Vec2 at) {
    switch (c.curGame_) {
        case MainGameControl::slice: holdSlice(c, tag, at); break;
        case MainGameControl::drag: holdDrag(c, hitSomething, tag); break;
        default: break;
    }
}

bool CanMechanics::release(MainGameControl& c) {
    switch (c.curGame_) {
        case MainGameControl::slice: return releaseSlice(c);
        case MainGameControl::drag: return releaseDrag(c);
        default: return false;
    }
}

// --- touch

bool CanMechanics::pressTouch(MainGameControl& c, const std::string& tag) {
    if (tag != "CanRing") return false;
    playSound(SoundCue::CanTapped);
    c.startSuccess();
    return true;
}

// --- slice

namespace {

// The ring's picture slides along the lid; its collider stays where a slide begins, so the
// hold finds the end point under the finger rather than the ring that follows it there.
void shiftRing(MainGameControl& c, float shift) {
    plat::SceneObject* ring = c.sliceParts.ring.get();
    if (!ring) return;
    const float by = shift - c.slide.shift;
    c.slide.shift = shift;
    ring->setLocalPosition(ring->localPosition() + plat::Vec2{by, 0.f});
    if (plat::SceneObject* tab = ring->child("Ring")) tab->setLocalPosition(tab->localPosition() - plat::Vec2{by, 0.f});
}

// The finger along the lid, in the can's own space (that of the ring's parent).
float alongLid(const MainGameControl& c, plat::Vec2 at) {
    const plat::SceneObject* ring = c.sliceParts.ring.get();
    const plat::SceneObject* space = ring ? ring->parent() : nullptr;
    return space ? space->worldToLocal(at).x : 0.f;
}

// An abandoned slide: the ring glides back to the start of the lid.
constexpr float kRingBackSeconds = 0.15f;

plat::Sequence ringBack(MainGameControl& c) {
    const float from = c.slide.shift;
    for (float t = 0.f; t < kRingBackSeconds;) {
        co_await plat::nextFrame();
        t += c.world().time().deltaTime();
        const float k = std::min(t / kRingBackSeconds, 1.f);
        shiftRing(c, from * (1.f - k) * (1.f - k));   // quick at first, settling at the start
    }
    shiftRing(c, 0.f);
}

}  // namespace

void CanMechanics::resetSlide(MainGameControl& c) {
    c.stopSequences("SliceRingBack");
    shiftRing(c, 0.f);
}

void CanMechanics::pressSlice(MainGameControl& c, const std::string& tag, plat::Vec2 at) {
    if (tag != "CanRing") return;
    playSound(SoundCue::SliceLoop);
    c.sliceStarted_ = true;
    plat::setShown(c.sliceParts.startMark, true);
    resetSlide(c);
    // How far the ring may travel: from its tab to the end point.
    c.slide.from = alongLid(c, at);
    c.slide.length = 0.f;
    const plat::SceneObject* ring = c.sliceParts.ring.get();
    const plat::SceneObject* tab = ring ? ring->child("Ring") : nullptr;
    const plat::SceneObject* end = c.cans.slice ? c.cans.slice->child("SliceEndPoint") : nullptr;
    if (tab && end) c.slide.length = std::max(0.f, alongLid(c, end->worldPosition()) - alongLid(c, tab->worldPosition()));
}

void CanMechanics::holdSlice(MainGameControl& c, const std::string& tag, plat::Vec2 at) {
    if (c.sliceStarted_) shiftRing(c, std::clamp(alongLid(c, at) - c.slide.from, 0.f, c.slide.length));
    if (tag == "SliceEndPoint") {
        playSound(SoundCue::SliceLoop);
        // The end mark lights only for a slice that began on the ring; once lit it stays.
        plat::setShown(c.sliceParts.endMark, c.sliceStarted_);
        c.sliceEnded_ = true;
    } else {
        c.sliceEnded_ = false;
    }
}

bool CanMechanics::releaseSlice(MainGameControl& c) {
    if (!c.sliceStarted_) return false;   // the press missed the ring: try again
    const bool won = c.sliceEnded_;
    c.sliceStarted_ = false;
    c.sliceEnded_ = false;
    if (won) {
        c.startSuccess();
    } else {
        c.startSequence(ringBack(c), "SliceRingBack");
        c.startFailure();
    }
    return true;
}

// --- drag

void CanMechanics::holdDrag(MainGameControl& c, bool hitSomething, const std::string& tag) {
    if (!hitSomething) return;
    playSound(SoundCue::DragLoop);
    for (int k = 1; k <= static_cast<int>(MainGameControl::kDragPoints); ++k) {
        if (tag != dragPointTags()[static_cast<size_t>(k - 1)]) continue;
        // A point counts only once the one before it has been reached.
        if (k == 1 || c.dragPointsPassed_[k - 2]) {
            c.dragPointsPassed_[k - 1] = true;
            plat::setShown(c.dragParts.marks[static_cast<size_t>(k - 1)], true);
        }
    }
}

bool CanMechanics::releaseDrag(MainGameControl& c) {
    playSound(SoundCue::InterfaceStop);
    bool any = false, all = true;
    for (bool f : c.dragPointsPassed_) {
        any = any || f;
        all = all && f;
    }
    if (!any) return false;   // the can was touched but the drag never began
    if (all) {
        c.startSuccess();
    } else {
        c.dragPointsPassed_.fill(false);
        c.startFailure();
    }
    return true;
}

// --- gauge

bool CanMechanics::pressGauge(MainGameControl& c, const std::string& tag) {
    if (tag != "CanBody") return false;
    tapSound(c);
    if (plat::Squash* s = c.gaugeParts.squash.get()) s->hit();
    plat::Bar* bar = c.bar();
    if (bar) bar->setValue(bar->value() + 1.f);
    {
        const std::vector<plat::ObjectRef>& cracks = c.gaugeParts.cracks;
        const int pieces = static_cast<int>(cracks.size());
        bool anyHidden = false;
        for (const plat::ObjectRef& piece : cracks) anyHidden = anyHidden || (piece && !piece->activeSelf());
        // With every piece already shown there is nothing left to reveal (the scene has more
        // pieces than taps, so this only guards a scene built otherwise).
        if (anyHidden) {
            plat::SceneObject* piece = nullptr;
            do piece = cracks[static_cast<size_t>(c.world().random().rangeExclusive(0, pieces))].get();
            while (!piece || piece->activeSelf());
            piece->setActive(true);
        }
    }
    if (bar && bar->value() >= bar->maxValue()) {
        plat::setShown(c.progressBar.get(), false);
        c.startSuccess();
        return true;
    }
    return false;
}

// --- pinata

bool CanMechanics::pressPinata(MainGameControl& c, const std::string& tag) {
    if (tag != "PinataBound") return false;
    tapSound(c);
    if (plat::Squash* s = c.gaugeParts.squash.get()) s->hit();
    plat::Bar* bar = c.bar();
    if (!bar) return false;
    bar->setValue(bar->value() + 1.f);
    if (bar->value() >= bar->maxValue()) {
        plat::setShown(c.progressBar.get(), false);
        c.stopSequences("pinataCountdown");
        c.startSuccess();
        return true;
    }
    return false;
}
