#pragma once
// The one vocabulary the scene files build with. Every builder takes its arguments in the same
// order, (parent, name, position, size, then what it shows), places the new object in its
// parent's units (reference pixels on a canvas, y up from the centre) and hands back a typed
// handle to what it made: the Image, Text, Button, Bar, Sprite or collider, whose object() is
// the new scene object. Colours and text sizes come from palette (scenes/Palette.h).
#include "scenes/Palette.h"

#include "platform/Bar.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

#include <functional>
#include <string>

namespace build {

// Whether a picture keeps presses from the buttons beneath it (the engine's default) or lets
// them through (a decoration over a button, a row's background).
enum class Presses { Block, PassThrough };

struct TextStyle {
    float size = palette::text::kBody;
    plat::Color color = palette::kInk;
    plat::TextAlign align = plat::TextAlign::Center;
    // Shrinks to its box when the value is too long (counters, prices, names), never below the
    // engine's legible minimum.
    bool fit = false;
};

// A button and its label, the child "Text" (bold and fitted to the button, as every button
// label).
struct LabelledButton {
    plat::Button& button;
    plat::Text& label;
    plat::SceneObject& object() const;
    operator plat::SceneObject&() const { return object(); }
};

// An empty object: a holder, a page, a box that only takes a size.
plat::SceneObject& node(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size);
// A canvas picture (an empty path: a plain rectangle, coloured through the Image).
plat::Image& image(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                   const std::string& picture, Presses presses = Presses::Block);
// The same picture put on an object already made.
plat::Image& addImage(plat::SceneObject& obj, const std::string& picture, Presses presses = Presses::Block);
// A text label.
plat::Text& text(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size, std::string value,
                 const TextStyle& style = {});
// A button on a face picture with a label; the label's box is the button's less `labelInset`.
// `onPress` is bound as a scene handler (it stays when the program rebinds the button).
LabelledButton button(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                      const std::string& face, std::string label, const TextStyle& labelStyle,
                      plat::Vec2 labelInset = {0.f, 0.f}, std::function<void()> onPress = {});
// A button that is its picture alone.
plat::Button& iconButton(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                         const std::string& face, std::function<void()> onPress = {});
// A progress or volume bar.
plat::Bar& bar(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size, plat::Color fill,
               plat::Color back);
// The pop-up picture with a text over it (the label is returned; its box is the picture's less
// the pop-up's margins).
plat::Text& textBox(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size, std::string value,
                    float fontSize = palette::text::kBody);
// A full-screen picture that carries on past the reference screen where the window shows more
// (its "<picture>Wide" continuation, made just before it as "<name>Wide" so it draws beneath,
// and shown only while the view is extended and the picture shows).
plat::Image& screenPicture(plat::SceneObject& parent, std::string name, const std::string& picture);
// A full-screen dim layer, which also keeps presses from what lies beneath.
plat::Image& dim(plat::SceneObject& parent, std::string name, plat::Color color);

// World objects, in the units of their parent (a container scaled 1/96 places them in pixels).
plat::Sprite& sprite(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                     const std::string& picture);
plat::BoxCollider& collider(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                            const std::string& tag);

}  // namespace build
