/*
 * Keeps a list of registered objects and works out on demand which of them show, so nothing has to
 * be reported when one opens or closes. An object waiting for destruction counts as hidden.
 */
#include "play/PlayHolds.h"

#include "platform/Component.h"

namespace {

bool isShown(const plat::ObjectRef& ref) {
    const plat::SceneObject* o = ref.get();
    return o && !o->pendingDestroy() && o->activeInHierarchy();
}

}  // namespace

void PlayHolds::add(plat::ObjectRef root, std::vector<plat::ComponentRef<plat::Button>> closers) {
    entries_.push_back({std::move(root), std::move(closers)});
}

bool PlayHolds::anyShown() const {
    for (const Entry& e : entries_)
        if (isShown(e.root)) return true;
    return false;
}

const PlayHolds::Entry* PlayHolds::topmostShown() const {
    const Entry* top = nullptr;
    int topOrder = 0;
    for (const Entry& e : entries_) {
        if (!isShown(e.root)) continue;
        const int order = e.root->drawingOrder();
        // On equal drawing order the entry registered earlier stays on top.
        if (!top || order > topOrder) {
            top = &e;
            topOrder = order;
        }
    }
    return top;
}

bool PlayHolds::closeTopmost() const {
    const Entry* top = topmostShown();
    if (!top) return false;
    for (const auto& closer : top->closers) {
        plat::Button* b = closer.get();
        // Hidden or disabled closers are passed over; if none is left, entries underneath are not
        // tried.
        if (b && isShown(b->object().ref()) && b->interactable) {
            b->click();
            return true;
        }
    }
    return false;
}

