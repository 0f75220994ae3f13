#pragma once
// One saved inventory entry, always found by `name`. A null string (never set) is kept apart
// from an empty one, since both can be saved.
#include <optional>
#include <string>

class Items {
public:
    std::optional<std::string> name;
    std::optional<std::string> type;   // "item", "tablecloth" or "map"
    int possession = 0;                // a count for "item"; 1 owned / 0 not for the others

    Items() = default;
    Items(std::string name_, std::string type_, int possession_)
        : name(std::move(name_)), type(std::move(type_)), possession(possession_) {}

    void Load(const Items& items) {
        name = items.name;
        type = items.type;
        possession = items.possession;
    }

    bool operator==(const Items&) const = default;
};
