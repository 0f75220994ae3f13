/*
 * Keeps named functions in one list for the whole process and runs them to build a JSON object.
 * Names are found by linear search, and replacing a function keeps its place in the order.
 */
#include "platform/DumpRegistry.h"

#include <exception>
#include <utility>

namespace plat {

namespace {
std::vector<std::pair<std::string, DumpRegistry::Section>>& sections() {
    // Built on the first call, so add() also works while other source files are still initializing
    // their statics.
    static std::vector<std::pair<std::string, DumpRegistry::Section>> s;
    return s;
}
}  // namespace

void DumpRegistry::add(const std::string& name, Section fn) {
    for (auto& [n, f] : sections())
        if (n == name) {
            f = std::move(fn);
            return;
        }
    sections().emplace_back(name, std::move(fn));
}

void DumpRegistry::remove(const std::string& name) {
    auto& s = sections();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it->first == name) {
            s.erase(it);
            return;
        }
}

std::vector<std::string> DumpRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [n, f] : sections()) out.push_back(n);
    return out;
}

Json DumpRegistry::dump(World& world) {
    Json out = Json::object();
    const auto copy = sections();   // a section may register another
    for (const auto& [n, f] : copy) {
        try {
            // An empty function dumps a default Json value, since calling it would throw.
            out.set(n, f ? f(world) : Json());
        } catch (const std::exception& e) {
            // The error takes the section's place, and the loop goes on to the remaining sections.
            Json err = Json::object();
            err.set("error", e.what());
            out.set(n, std::move(err));
        }
    }
    return out;
}

}  // namespace plat
