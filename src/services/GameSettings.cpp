#include "services/GameSettings.h"

GameSettings& GameSettings::current() {
    static GameSettings settings;
    return settings;
}
