#pragma once
// The menus' one way to the interface sounds of the sound manager (nothing plays without one).
#include "shell/SoundManager.h"

namespace menus {

inline void sound(void (SoundManager::*op)()) {
    if (SoundManager* s = SoundManager::soundManager.get()) (s->*op)();
}

}  // namespace menus
