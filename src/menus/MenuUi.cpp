/*
 * Helpers that let the menus work on objects that may be missing. With no object, or none of the
 * wanted component, they return null, false or an empty string, or do nothing, so callers can pass
 * on what a handle gives them unchecked.
 */
#include "menus/MenuUi.h"

#include "platform/Image.h"
#include "platform/Sprite.h"

namespace menus {

plat::Text* labelOf(plat::SceneObject* obj) {
    if (!obj) return nullptr;
    if (auto* t = obj->getComponent<plat::Text>()) return t;
    // Only the first child is tried; a label on a later child is not found.
    if (plat::SceneObject* first = obj->child(size_t{0})) return first->getComponent<plat::Text>();
    return nullptr;
}

std::string labelText(plat::SceneObject* obj) {
    plat::Text* t = labelOf(obj);
    return t ? t->text : std::string();
}

void bind(plat::Button* button, std::function<void()> handler) {
    if (!button) return;
    // Without this, binding a button a second time would make one click run both the old and the
    // new handler.
    button->removeProgramHandlers();
    button->addClickHandler(std::move(handler));
}

void bind(plat::SceneObject* obj, std::function<void()> handler) {
    if (obj) bind(obj->getComponent<plat::Button>(), std::move(handler));
}

bool interactable(plat::SceneObject* obj) {
    if (!obj) return false;
    auto* b = obj->getComponent<plat::Button>();
    return b && b->interactable;
}

bool shown(const plat::SceneObject* obj) { return obj && obj->activeSelf(); }

void setPicture(plat::SceneObject* obj, const std::string& resourcePath) {
    if (!obj) return;
    if (auto* s = obj->getComponent<plat::Sprite>()) s->setPicture(resourcePath);
    if (auto* i = obj->getComponent<plat::Image>()) i->setPicture(resourcePath);
}

std::string picturePath(const plat::SceneObject* obj) {
    if (!obj) return {};
    // If an object carries both, the world picture's path wins.
    if (auto* s = obj->getComponent<plat::Sprite>()) return s->picture.path;
    if (auto* i = obj->getComponent<plat::Image>()) return i->picture.path;
    return {};
}

}  // namespace menus
