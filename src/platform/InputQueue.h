#pragma once
// Player input as a window delivers it (presses, moves, releases, the back key, typed text),
// queued and handed out one frame at a time by the engine's rules: a frame sees at most one
// press and one release, so even a very quick click is a press in one frame and a release in
// a later one, as on the headless backend; an erase after typed text waits a frame (the field
// erases before it types). The SDL and the browser backends both feed one of these.
#include "platform/Input.h"

#include <deque>
#include <string>

namespace plat {

class InputQueue {
public:
    struct Event {
        enum Kind { Down, Up, Move, Back, Text, Erase, Submit } kind;
        Vec2 at{};            // reference pixels (Down, Up, Move)
        std::string text;     // Text
    };

    void push(Event e) { queue_.push_back(std::move(e)); }
    void clear() { queue_.clear(); }
    bool empty() const { return queue_.empty(); }
    // The coming frame's input; what does not fit in it stays queued.
    InputState take();
    bool held() const { return held_; }
    Vec2 position() const { return pos_; }

private:
    std::deque<Event> queue_;
    bool held_ = false;
    Vec2 pos_{};
};

}  // namespace plat
