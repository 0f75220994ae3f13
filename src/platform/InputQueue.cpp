/*
 * Packs queued events, in order, into one InputState per call and stops at the first that the
 * frame can't hold. That event and those behind it wait for the next call. held_ and pos_ carry
 * the pointer over, so a call with no events still reports a press that is being held.
 */
#include "platform/InputQueue.h"

namespace plat {

InputState InputQueue::take() {
    InputState s;
    s.pointerHeld = held_;
    s.pointerScreen = pos_;
    while (!queue_.empty()) {
        const Event& ev = queue_.front();
        bool fits = true;
        switch (ev.kind) {
            case Event::Move:
                s.pointerScreen = ev.at;
                break;
            case Event::Down:
                // A release and a new press queued together are split: the release is reported
                // now, the press on the next call.
                if (s.pointerDown || s.pointerUp) fits = false;
                else { s.pointerDown = true; s.pointerHeld = true; s.pointerScreen = ev.at; }
                break;
            case Event::Up:
                // A press lasts at least one frame; a second release in one frame waits.
                if (s.pointerDown || s.pointerUp) fits = false;
                else { s.pointerUp = true; s.pointerHeld = false; s.pointerScreen = ev.at; }
                break;
            case Event::Back:
                if (s.backReleased) fits = false;
                else s.backReleased = true;
                break;
            case Event::Text:
                s.textTyped += ev.text;
                break;
            case Event::Erase:
                // InputState doesn't record whether text or erases came first, so an erase after
                // text waits. Text "ab", an erase and text "c" give "ab" now, then one backspace
                // with "c".
                if (!s.textTyped.empty()) fits = false;
                else ++s.backspaces;
                break;
            case Event::Submit:
                if (s.submit) fits = false;
                else s.submit = true;
                break;
        }
        if (!fits) break;
        queue_.pop_front();
    }
    held_ = s.pointerHeld;
    pos_ = s.pointerScreen;
    return s;
}

}  // namespace plat
