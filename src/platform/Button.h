#pragma once
// A clickable widget. Its hit box is its object's box size (centred, scaled). A click is a
// press and a release over the same interactable button that is topmost under the pointer.
#include "platform/Component.h"

#include <functional>
#include <vector>

namespace plat {

class Button : public Component {
    PLAT_COMPONENT(Button)
public:
    using Handler = std::function<void()>;
    using SceneHandler = std::function<void(Button& self)>;

    bool interactable = true;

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
