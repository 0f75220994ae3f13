#pragma once
// The gesture that opens each can type, as automation driver commands: what a script (or a
// benchmark that plays like one) sends to serve a cat.
#include <string>
#include <vector>

#include "play/MainGameControl.h"

namespace testplay {

// `pinataTaps` is the pinata bar's maximum, the taps that burst it. Empty for no can.
inline std::vector<std::string> canGestureCommands(int canType, int pinataTaps) {
    std::vector<std::string> c;
    switch (canType) {
        case MainGameControl::touch: c = {"tap-tag CanRing"}; break;
        case MainGameControl::slice:
            c = {"press-tag CanRing", "frames 1", "move-tag SliceEndPoint", "frames 1", "release", "frames 1"};
            break;
        case MainGameControl::drag:
            c = {"press-tag DragPoint1", "frames 1"};
            for (int k = 2; k <= 10; ++k) {
                c.push_back("move-tag DragPoint" + std::to_string(k));
                c.push_back("frames 1");
            }
            c.push_back("release");
            c.push_back("frames 1");
            break;
        case MainGameControl::gauge:
            for (int i = 0; i < 10; ++i) c.push_back("tap-tag CanBody");
            break;
        case MainGameControl::pinata:
            for (int i = 0; i < pinataTaps; ++i) c.push_back("tap-tag PinataBound");
            break;
        default: break;
    }
    return c;
}

}  // namespace testplay
