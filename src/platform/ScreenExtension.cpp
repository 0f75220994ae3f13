#include "platform/ScreenExtension.h"

#include "platform/Image.h"
#include "platform/Sprite.h"
#include "platform/Wiring.h"
#include "platform/World.h"

namespace plat {

void ScreenExtension::listHandles(Wiring& w) const { w("extension", extension); }

void ScreenExtension::onDisable() {
    // A child goes with its parent anyway; a sibling would otherwise stay behind, showing the
    // continuation of a picture no longer there.
    if (SceneObject* ext = extension.get(); ext && ext->activeSelf()) ext->setActive(false);
}

void ScreenExtension::apply() {
    SceneObject* ext = extension.get();
    if (!ext) return;
    const bool on = world().screenView().extended();
    if (ext->activeSelf() != on) ext->setActive(on);
    if (!on) return;
    if (object().getComponent<Sprite>())
        follow<Sprite>(*ext);
    else
        follow<Image>(*ext);
}

template <class Picture> void ScreenExtension::follow(SceneObject& ext) {
    const Picture* own = object().getComponent<Picture>();
    Picture* wide = ext.getComponent<Picture>();
    if (!own || !wide) return;
    if (own->picture.path != shownFor_) {
        shownFor_ = own->picture.path;
        wide->setPicture(shownFor_ + suffix);
    }
    wide->color = own->color;
}

}  // namespace plat
