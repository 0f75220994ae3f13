#pragma once
// Primary pointer and back key as seen in the current frame.
// Screen coordinates are reference pixels: origin at the top-left of the 1080 x 1920
// reference screen, x to the right, y DOWN. Use the camera to convert to world units.
#include "platform/Math.h"

#include <string>

namespace plat {

// What a backend's input source delivers for one frame.
struct InputState {
    bool pointerDown = false;      // went down this frame
    bool pointerHeld = false;      // is down (true in the frame it went down as well)
    bool pointerUp = false;        // came up this frame
    Vec2 pointerScreen{};          // last known position, reference pixels, y down
    bool backReleased = false;     // the back key (Escape) was released this frame
    std::string textTyped;         // UTF-8 text typed this frame (for the focused input field)
    int backspaces = 0;            // erase presses this frame
    bool submit = false;           // Enter pressed this frame
};

class Input {
public:
    bool pointerDown() const { return s_.pointerDown; }
    bool pointerHeld() const { return s_.pointerHeld; }
    bool pointerUp() const { return s_.pointerUp; }
    Vec2 pointerPosition() const { return s_.pointerScreen; }
    bool backKeyReleased() const { return s_.backReleased; }
    const InputState& state() const { return s_; }
    void set(const InputState& s) { s_ = s; }

private:
    InputState s_;
};

}  // namespace plat
