#include "platform/Button.h"
#include "platform/World.h"

namespace plat {

bool Button::pressedDown() const {
    return attached() && enabled() && interactable && world().pressedButton().get() == &object();
}

void Button::click() {
    // Copies: a handler may remove or add handlers, or destroy this button.
    const auto scene = scene_;
    const auto program = program_;
    for (const auto& h : scene)
        if (h) h(*this);
    for (const auto& h : program)
        if (h) h();
}

}  // namespace plat
