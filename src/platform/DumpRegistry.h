#pragma once
// Sections of the driver's "dump" command. Each section is a function returning a JSON
// value; the dump is one object {"section": value, ...} in registration order.
// Register once (e.g. from your component's awake or from registerScenes); re-adding a
// name replaces it.
#include "platform/Json.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

class World;

class DumpRegistry {
public:
    using Section = std::function<Json(World&)>;
    static void add(const std::string& name, Section fn);
    static void remove(const std::string& name);
    static std::vector<std::string> names();
    static Json dump(World& world);      // every section; a throwing section dumps {"error": "..."}
};

}  // namespace plat
