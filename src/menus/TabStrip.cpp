/*
 * Switches between pages by their tab buttons, taking the selection from whichever page is active
 * and redrawing the tabs to match.
 */
#include "menus/TabStrip.h"

#include <string>

void TabStrip::addTab(plat::Button& button, plat::Image& face, plat::SceneObject& page) {
    const size_t index = tabs.size();
    // The button's present height is kept as its resting height, so it must be in its final place
    // before this call.
    tabs.push_back({&button, &face, page.ref(), button.object().localPosition().y});
    const plat::ComponentRef<TabStrip> self(this);
    button.addSceneHandler([self, index] {
        if (TabStrip* s = self.get()) s->select(index);
    });
}

// An index past the end hides every page, and selected then returns tabs.size().
void TabStrip::select(size_t index) {
    for (size_t k = 0; k < tabs.size(); ++k) plat::setShown(tabs[k].page, k == index);
    showSelection();
}

size_t TabStrip::selected() const {
    for (size_t k = 0; k < tabs.size(); ++k)
        if (const plat::SceneObject* p = tabs[k].page.get(); p && p->activeSelf()) return k;
    return tabs.size();
}

void TabStrip::showSelection() {
    const size_t on = selected();
    for (size_t k = 0; k < tabs.size(); ++k) {
        const Tab& tab = tabs[k];
        const bool chosen = k == on;
        if (plat::Image* face = tab.face.get()) {
            const std::string& wanted = chosen ? selectedFace : plainFace;
            // An empty face path leaves the picture alone.
            if (!wanted.empty() && face->picture.path != wanted) face->setPicture(wanted);
        }
        if (plat::Button* b = tab.button.get()) {
            plat::SceneObject& o = b->object();
            // Measured from the resting height, so repeated calls do not lift the tab further.
            const float y = tab.restY + (chosen ? raise : 0.f);
            if (o.localPosition().y != y) o.setLocalPosition({o.localPosition().x, y});
        }
    }
}

void TabStrip::listHandles(plat::Wiring& w) const {
    for (size_t k = 0; k < tabs.size(); ++k) {
        const std::string n = std::to_string(k);
        w("tab" + n, tabs[k].button)("face" + n, tabs[k].face)("page" + n, tabs[k].page);
    }
}
