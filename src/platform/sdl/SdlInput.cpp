/*
 * Translates SDL events into pointer, key and text events on one queue, from which a frame's input
 * is then taken. Mouse and touch share a single pointer: whichever presses first holds it, and the
 * other's presses are ignored until it lets go. Quit and resize requests bypass the queue as flags
 * that the owner reads separately. Positions are converted when an event is handled, so the
 * letterbox and window size must be current before events are read.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

namespace plat::sdl {

// Window units become renderer pixels first, because the letterbox is measured in those: at ratio
// 2 a click at (100, 50) enters it as (200, 100).
Vec2 SdlInput::toReference(float x, float y) const { return box_.toReference({x * ratio_, y * ratio_}); }

void SdlInput::setTextInputWanted(bool wanted) {
    // Both flags must agree before SDL is left alone. They start out different, so the first call
    // gets through whichever value it asks for.
    if (wanted == textStarted_ && wanted == textWanted_) return;
    textWanted_ = wanted;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
    textStarted_ = wanted;
}

// Reading clears the flag, so several size events between two calls count as one.
bool SdlInput::takeResized() {
    const bool r = resized_;
    resized_ = false;
    return r;
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            // A new size, or the window shown again after being covered: draw it afresh.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                resized_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseHeld_ || finger_ >= 0)) {
                // A release we will never hear about: let go where the pointer last was.
                mouseHeld_ = false;
                // With the hold cleared, a release that does arrive later is ignored and cannot
                // queue a second Up.
                finger_ = -1;
                queue_.push({Event::Up, queue_.position(), {}});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id; taking them would press
            // twice for one tap.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) break;
            mouseHeld_ = true;
            queue_.push({Event::Down, toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), {}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
            mouseHeld_ = false;
            queue_.push({Event::Up, toReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), {}});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;
            queue_.push({Event::Move, toReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), {}});
            break;
        case SDL_FINGERDOWN:
            if (finger_ >= 0 || mouseHeld_) break;   // only the first touch is the pointer
            finger_ = static_cast<int64_t>(e.tfinger.fingerId);
            // Touch positions are fractions of the window: 0.5 across a width of 1080 is 540
            // window units.
            queue_.push({Event::Down, toReference(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_)), {}});
            break;
        case SDL_FINGERMOTION:
            if (static_cast<int64_t>(e.tfinger.fingerId) != finger_) break;
            queue_.push({Event::Move, toReference(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_)), {}});
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(e.tfinger.fingerId) != finger_) break;
            finger_ = -1;
            queue_.push({Event::Up, toReference(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_)), {}});
            break;
        case SDL_KEYUP:
            // Acting on release gives one Back per press, since a held key repeats only its
            // key-down.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) queue_.push({Event::Back, {}, {}});
            break;
        case SDL_KEYDOWN:
            if (!textWanted_) break;
            if (e.key.keysym.sym == SDLK_BACKSPACE) queue_.push({Event::Erase, {}, {}});
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) queue_.push({Event::Submit, {}, {}});
            else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
                if (char* clip = SDL_GetClipboardText()) {
                    std::string t;
                    // Line breaks are dropped, so "ab\ncd" pastes as "abcd" and a clipboard of
                    // nothing else queues no event.
                    for (const char* p = clip; *p; ++p)
                        if (*p != '\n' && *p != '\r') t += *p;
                    SDL_free(clip);
                    if (!t.empty()) queue_.push({Event::Text, {}, t});
                }
            }
            break;
        case SDL_TEXTINPUT:
            if (textWanted_) queue_.push({Event::Text, {}, e.text.text});
            break;
        default:
            break;
    }
}

void SdlInput::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

InputState SdlInput::poll() {
    pump();
    return queue_.take();
}

}  // namespace plat::sdl
