#pragma once
// Small helpers the menu panels share for the rows they fill: labels, buttons, pictures. Rows
// and their parts are handed over as handles (menus/MenuRows.h); show and hide with
// plat::setShown, write a label with plat::setText.
#include "platform/Button.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

#include <functional>
#include <string>
#include <string_view>

namespace menus {

// The object's own text label, else the text label of its first child (a button's label).
plat::Text* labelOf(plat::SceneObject* obj);
std::string labelText(plat::SceneObject* obj);
// Removes what the program bound to the button before, then binds `handler`.
void bind(plat::Button* button, std::function<void()> handler);
void bind(plat::SceneObject* obj, std::function<void()> handler);   // the object's button
bool interactable(plat::SceneObject* obj);
bool shown(const plat::SceneObject* obj);
// Puts a picture on the object's world picture or canvas image, whichever it carries.
void setPicture(plat::SceneObject* obj, const std::string& resourcePath);
std::string picturePath(const plat::SceneObject* obj);

// Amounts as the player reads them.
inline std::string gold(long long n) { return std::to_string(n) + "냥"; }
inline std::string count(long long n) { return std::to_string(n) + "개"; }

}  // namespace menus
