#pragma once
// The five opening gestures of the cans, as press, hold and release rules that the play loop of
// MainGameControl calls with the collider under the pointer. Each rule returns true when it has
// settled the serving (an outcome started) and the play loop must end.
//
//   touch  - tap the ring ("CanRing")
//   slice  - press on the ring, slide to "SliceEndPoint", let go there (elsewhere loses); the
//            ring's picture follows the finger along the lid, and glides back when it loses
//   drag   - pass "DragPoint1" to "DragPoint10" in order, then let go (some but not all loses)
//   gauge  - tap "CanBody" ten times
//   pinata - tap "PinataBound" until the bar is full, before the countdown reaches 1 s
#include "platform/Math.h"

#include <string>

class MainGameControl;

class CanMechanics {
public:
    // Whether `tag` is one a gesture reacts to: the play loop finds these under the pointer
    // whatever is drawn over them (the cat's paw reaching onto the lid).
    static bool isTarget(const std::string& tag);
    // `tag` is the tag of the gesture target under the pointer (empty when there is none), `at`
    // the pointer in world units.
    static bool press(MainGameControl& c, const std::string& tag, plat::Vec2 at);
    static void hold(MainGameControl& c, bool hitSomething, const std::string& tag, plat::Vec2 at);
    static bool release(MainGameControl& c);
    // The slice ring back at the start of the lid at once (a new serving).
    static void resetSlide(MainGameControl& c);

private:
    static bool pressTouch(MainGameControl& c, const std::string& tag);
    static void pressSlice(MainGameControl& c, const std::string& tag, plat::Vec2 at);
    static bool pressGauge(MainGameControl& c, const std::string& tag);
    static bool pressPinata(MainGameControl& c, const std::string& tag);
    static void holdSlice(MainGameControl& c, const std::string& tag, plat::Vec2 at);
    static void holdDrag(MainGameControl& c, bool hitSomething, const std::string& tag);
    static bool releaseSlice(MainGameControl& c);
    static bool releaseDrag(MainGameControl& c);
};
