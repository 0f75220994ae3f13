#pragma once
// Small builders for the canvas widgets of the title, the intro and the shell's part of the play
// scene: pictures, labels, buttons with a label, and a backed text box.
#include "platform/SceneObject.h"

#include <functional>
#include <string>

namespace plat {
class Button;
class Image;
class Text;
}

namespace shellui {

constexpr plat::Color kInk{0.29f, 0.18f, 0.10f, 1.f};    // warm dark brown for story and labels
constexpr plat::Color kWhite{1.f, 1.f, 1.f, 1.f};

// An object at `pos` with box `size` carrying an image of `picture` (empty: a plain rectangle).
plat::SceneObject& picture(plat::SceneObject& parent, const std::string& name, const std::string& picture,
                           plat::Vec2 pos, plat::Vec2 size);
// An object carrying a text label.
plat::Text& label(plat::SceneObject& parent, const std::string& name, const std::string& text, plat::Vec2 pos,
                  plat::Vec2 size, float fontSize, plat::Color color = kInk);
// A button with a picture and a centred label child "Text"; `onPress` is bound by the scene.
plat::Button& button(plat::SceneObject& parent, const std::string& name, const std::string& picture,
                     const std::string& text, plat::Vec2 pos, plat::Vec2 size, std::function<void()> onPress = {},
                     float fontSize = 48.f, plat::Color textColor = kWhite);
// A text box: the pop-up picture behind a text child "Text" (returned).
plat::Text& textBox(plat::SceneObject& parent, const std::string& name, const std::string& text, plat::Vec2 pos,
                    plat::Vec2 size, float fontSize = 44.f);

}  // namespace shellui
