#pragma once
// The saved progress of one quest. `name` is never filled by the game and stays null.
#include <optional>
#include <string>

class Quest {
public:
    std::optional<std::string> name;
    int step = 0;
    bool clear = false;

    void Load(const Quest& quest) {
        name = quest.name;
        clear = quest.clear;
        step = quest.step;
    }

    bool operator==(const Quest&) const = default;
};
