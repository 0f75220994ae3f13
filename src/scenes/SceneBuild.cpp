/*
 * Builds scene objects in layers: the simple builders place a child and put one component on it,
 * and the larger ones (labelled button, text box, full-screen picture, dim layer) are put together
 * from those. Canvas widgets go through node, which sets the object's box; sprites and colliders
 * skip it, because their size belongs to the component. The references handed back point into the
 * scene tree, so they are good only as long as the object is. Siblings made earlier draw beneath
 * later ones, so the order of calls matters.
 */
#include "scenes/SceneBuild.h"

#include "platform/Bar.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ScreenAnchor.h"
#include "platform/ScreenExtension.h"
#include "platform/ScreenView.h"
#include "platform/Sprite.h"
#include "platform/World.h"

namespace build {

plat::SceneObject& LabelledButton::object() const { return button.object(); }

plat::SceneObject& node(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size) {
    plat::SceneObject& o = parent.createChild(std::move(name));
    o.setLocalPosition(pos);
    o.setSize(size);
    return o;
}

// Sets neither place nor size, so the object must already have its box.
plat::Image& addImage(plat::SceneObject& obj, const std::string& picture, Presses presses) {
    auto& img = obj.addComponent<plat::Image>();
    if (!picture.empty()) img.setPicture(picture);
    img.raycastTarget = presses == Presses::Block;
    return img;
}

plat::Image& image(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                   const std::string& picture, Presses presses) {
    return addImage(node(parent, std::move(name), pos, size), picture, presses);
}

// The style has no bold field; a caller that wants bold sets it on the returned Text, as button
// does.
plat::Text& text(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size, std::string value,
                 const TextStyle& style) {
    plat::SceneObject& o = node(parent, std::move(name), pos, size);
    auto& t = o.addComponent<plat::Text>(std::move(value), style.size);
    t.color = style.color;
    t.align = style.align;
    t.fit = style.fit;
    return t;
}

// The label is centred on the button, so the inset is the total for both sides: a 440 x 140 button
// with an inset of {40, 20} gets a 400 x 120 label box, 20 free at left and right and 10 above and
// below.
LabelledButton button(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                      const std::string& face, std::string label, const TextStyle& labelStyle, plat::Vec2 labelInset,
                      std::function<void()> onPress) {
    plat::Button& b = iconButton(parent, std::move(name), pos, size, face, std::move(onPress));
    plat::Text& t = text(b.object(), "Text", {0.f, 0.f}, size - labelInset, std::move(label), labelStyle);
    t.bold = true;
    // Set after the style has been copied, so a button label shrinks to fit even when its style
    // has fit off.
    t.fit = true;
    return {b, t};
}

plat::Button& iconButton(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                         const std::string& face, std::function<void()> onPress) {
    plat::Image& img = image(parent, std::move(name), pos, size, face);
    auto& b = img.object().addComponent<plat::Button>();
    // An empty std::function throws when called, so a button without an action gets no handler at
    // all.
    if (onPress) b.addSceneHandler(std::move(onPress));
    return b;
}

plat::Bar& bar(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size, plat::Color fill,
               plat::Color back) {
    auto& b = node(parent, std::move(name), pos, size).addComponent<plat::Bar>();
    b.fillColor = fill;
    b.backColor = back;
    return b;
}

plat::Text& textBox(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size, std::string value,
                    float fontSize) {
    plat::Image& box = image(parent, std::move(name), pos, size, "Images/UI/Popup");
    // The margins are totals too: a 600 x 200 box leaves 520 x 160 for the text. Only the font
    // size is passed on, so the text is ink-coloured, centred and not shrunk when too long.
    return text(box.object(), "Text", {0.f, 0.f}, {size.x - 80.f, size.y - 40.f}, std::move(value), {.size = fontSize});
}

plat::Image& screenPicture(plat::SceneObject& parent, std::string name, const std::string& picture) {
    const plat::Vec2 screen{plat::kReferenceWidth, plat::kReferenceHeight};
    // The picture is centred, so the reach past one edge counts twice, once for each side.
    const plat::Vec2 reach{2.f * plat::kMaxExtendX, 2.f * plat::kMaxExtendY};
    // Hidden until the picture's extension finds the view extended (a picture hidden from the
    // start never tells it to hide).
    plat::Image& wide = image(parent, name + "Wide", {0.f, 0.f}, screen + reach, "", Presses::PassThrough);
    wide.object().setActive(false);
    // The name is moved only here, since the wide picture above still needed it for its own name.
    plat::Image& img = image(parent, std::move(name), {0.f, 0.f}, screen, picture);
    img.object().addComponent<plat::ScreenExtension>().extension = wide.object().ref();
    return img;
}

plat::Image& dim(plat::SceneObject& parent, std::string name, plat::Color color) {
    // The default Presses::Block is what stops presses here; make the layer before the pop-up it
    // backs, or it covers that too.
    plat::Image& img = image(parent, std::move(name), {0.f, 0.f}, {plat::kReferenceWidth, plat::kReferenceHeight}, "");
    img.color = color;
    // Over the whole window, past the reference screen's edges too.
    img.object().addComponent<plat::ScreenAnchor>().edge = plat::ScreenAnchor::Edge::Fill;
    return img;
}

plat::Sprite& sprite(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                     const std::string& picture) {
    plat::SceneObject& o = parent.createChild(std::move(name));
    o.setLocalPosition(pos);
    auto& s = o.addComponent<plat::Sprite>();
    s.setPicture(picture);
    s.size = size;
    return s;
}

plat::BoxCollider& collider(plat::SceneObject& parent, std::string name, plat::Vec2 pos, plat::Vec2 size,
                            const std::string& tag) {
    plat::SceneObject& o = parent.createChild(std::move(name));
    // The tag sits on the object, not on the collider.
    o.setTag(tag);
    o.setLocalPosition(pos);
    return o.addComponent<plat::BoxCollider>(size);
}

}  // namespace build
