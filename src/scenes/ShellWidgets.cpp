/*
 * Builds canvas widgets from two primitives: picture makes a child with an Image, label makes one
 * with a Text, and button and textBox put a label inside a picture.
 */
#include "ShellWidgets.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace shellui {

plat::SceneObject& picture(plat::SceneObject& parent, const std::string& name, const std::string& path,
                           plat::Vec2 pos, plat::Vec2 size) {
    auto& o = parent.createChild(name);
    o.setLocalPosition(pos);
    o.setSize(size);
    auto& img = o.addComponent<plat::Image>();
    if (!path.empty()) img.setPicture(path);
    return o;
}

plat::Text& label(plat::SceneObject& parent, const std::string& name, const std::string& text, plat::Vec2 pos,
                  plat::Vec2 size, float fontSize, plat::Color color) {
    auto& o = parent.createChild(name);
    o.setLocalPosition(pos);
    o.setSize(size);
    auto& t = o.addComponent<plat::Text>(text, fontSize);
    t.color = color;
    return t;
}

plat::Button& button(plat::SceneObject& parent, const std::string& name, const std::string& path,
                     const std::string& text, plat::Vec2 pos, plat::Vec2 size, std::function<void()> onPress,
                     float fontSize, plat::Color textColor) {
    auto& o = picture(parent, name, path, pos, size);
    // An empty text makes no "Text" child at all, so code that looks the child up must allow for
    // its absence. fitted hands back the label, which lets bold be set in the same statement.
    if (!text.empty()) plat::fitted(label(o, "Text", text, {0, 0}, size, fontSize, textColor)).bold = true;
    auto& b = o.addComponent<plat::Button>();
    if (onPress) b.addSceneHandler(std::move(onPress));
    return b;
}

plat::Text& textBox(plat::SceneObject& parent, const std::string& name, const std::string& text, plat::Vec2 pos,
                    plat::Vec2 size, float fontSize) {
    auto& box = picture(parent, name, "Images/UI/Popup", pos, size);
    // The margins are 40 at each side and 20 above and below, so a 600 x 200 box holds a 520 x 160
    // label.
    return label(box, "Text", text, {0, 0}, {size.x - 80.f, size.y - 40.f}, fontSize);
}

}  // namespace shellui
