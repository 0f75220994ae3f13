#include "platform/ScreenExtension.h"

#include "platform/Sprite.h"
#include "platform/Wiring.h"
#include "platform/World.h"

namespace plat {

void ScreenExtension::listHandles(Wiring& w) const { w("extension", extension); }

void ScreenExtension::apply() {
    SceneObject* ext = extension.get();
    if (!ext) return;
    const bool on = world().screenView().extended();
    if (ext->activeSelf() != on) ext->setActive(on);
    if (!on) return;
    const Sprite* own = object().getComponent<Sprite>();
    Sprite* wide = ext->getComponent<Sprite>();
    if (!own || !wide) return;
    if (own->picture.path != shownFor_) {
        shownFor_ = own->picture.path;
        wide->setPicture(shownFor_ + suffix);
    }
    wide->color = own->color;
}

}  // namespace plat
