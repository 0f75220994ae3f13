#pragma once
// Player input from SDL's event queue: the mouse and the first touch as the primary pointer
// (in reference pixels through the letterbox), Escape (or a phone's back key) as the back key,
// typed text, erase and Enter for the focused input field. A frame sees at most one press and
// one release; anything after that waits for the next frame, so even a very quick click is a
// press in one frame and a release in a later one, as on the headless backend.
#include "platform/draw/Geometry.h"
#include "platform/Device.h"
#include "platform/InputQueue.h"

#include <cstdint>
#include <string>

union SDL_Event;

namespace plat::sdl {

class SdlInput : public InputSource {
public:
    // Reads every waiting SDL event (window events too). poll() calls it; call it yourself on
    // frames whose input comes from elsewhere so the window stays responsive.
    void pump();
    InputState poll() override;
    // Feeds one event as pump() would (tests push synthetic events this way too).
    void handle(const SDL_Event& e);

    // Window pixels of the letterbox and how many renderer pixels make one window unit.
    void setLetterbox(const Letterbox& box, float pixelRatio) { box_ = box; ratio_ = pixelRatio; }
    void setWindowSize(int w, int h) { windowW_ = w; windowH_ = h; }
    // Text entry on while an input field has the focus (the on-screen keyboard on a phone).
    void setTextInputWanted(bool wanted);

    bool quitRequested() const { return quit_; }
    // True once after the window changed size or was uncovered (the next frame is drawn whole).
    bool takeResized();
    // Drops pointer and key input queued so far (frames whose input comes from a script).
    void discardPlayerInput() { queue_.clear(); }

private:
    using Event = InputQueue::Event;
    Vec2 toReference(float windowX, float windowY) const;

    InputQueue queue_;
    Letterbox box_ = Letterbox::fit(1080, 1920);
    float ratio_ = 1.f;
    int windowW_ = 1080, windowH_ = 1920;
    int64_t finger_ = -1;        // the touch that is the primary pointer, -1 for none
    bool mouseHeld_ = false;
    bool quit_ = false;
    bool resized_ = false;
    bool textWanted_ = false;
    bool textStarted_ = true;    // SDL starts with text entry on; the first call settles it
};

}  // namespace plat::sdl
