#pragma once
// The three game-services identifiers, as configured (see GameSettings).
#include <string>

struct ServiceIds {
    static const std::string& leaderboard();
    static const std::string& achievement();
    static const std::string& achievement_2();
};
