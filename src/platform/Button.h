#pragma once
// A clickable widget. Its hit box is its object's box size (centred, scaled). A click is a
// press and a release over the same interactable button that is topmost under the pointer.
// While the pointer holds it down the button is drawn pressed (a little smaller), so a tap is
// answered on the frame it lands, before the click.
#include "platform/Component.h"

#include <functional>
#include <vector>

namespace plat {

class Button : public Component {
    PLAT_COMPONENT(Button)
    PLAT_ENGINE_KIND(Button)
public:
    using Handler = std::function<void()>;
    using SceneHandler = std::function<void(Button& self)>;

    bool interactable = true;
    // How much smaller a held button is drawn (SceneObject::drawnScale; its box stays).
    static constexpr float kPressedScale = 0.94f;
    // False for a button that is a whole area rather than a control (a dim that closes its
    // panel): it is never drawn pressed.
    bool showsPress = true;
    // The pointer went down on this button and is still held (the release decides the click).
    bool pressedDown() const;

    // Handlers the program adds at run time; removeProgramHandlers() clears only these.
    void addClickHandler(Handler h) { program_.push_back(std::move(h)); }
    void removeProgramHandlers() { program_.clear(); }
    size_t programHandlerCount() const { return program_.size(); }
    // Handlers the scene binds to its own controls; kept by removeProgramHandlers().
    void addSceneHandler(SceneHandler h) { scene_.push_back(std::move(h)); }
    void addSceneHandler(Handler h) { scene_.push_back([h = std::move(h)](Button&) { h(); }); }
    size_t sceneHandlerCount() const { return scene_.size(); }

    // Runs the scene handlers, then the program handlers (as a real click does, ignoring
    // interactable; the input path checks interactable before calling it).
    void click();

private:
    std::vector<Handler> program_;
    std::vector<SceneHandler> scene_;
};

}  // namespace plat
