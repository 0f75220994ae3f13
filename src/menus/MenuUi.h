#pragma once
// Small helpers the menu panels share for the rows they fill: labels, buttons, pictures.
#include "platform/Button.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace menus {

// The object's own text label, else the text label of its first child (a button's label).
plat::Text* labelOf(plat::SceneObject* obj);
void setLabel(plat::SceneObject* obj, std::string text);
std::string labelText(plat::SceneObject* obj);
// A child found by name or path ("ImageBox/LevelText"); nullptr when the parent or child is missing.
plat::SceneObject* part(plat::SceneObject* parent, std::string_view path);
// Removes what the program bound to the object's button before, then binds `handler`.
void bind(plat::SceneObject* obj, std::function<void()> handler);
void setInteractable(plat::SceneObject* obj, bool on);
bool interactable(plat::SceneObject* obj);
void setShown(plat::SceneObject* obj, bool on);
bool shown(const plat::SceneObject* obj);
// Puts a picture on the object's world picture or canvas image, whichever it carries.
void setPicture(plat::SceneObject* obj, const std::string& resourcePath);
std::string picturePath(const plat::SceneObject* obj);

// Amounts as the player reads them.
inline std::string gold(long long n) { return std::to_string(n) + "냥"; }
inline std::string count(long long n) { return std::to_string(n) + "개"; }

}  // namespace menus
