/*
 * Turns saved records into JSON by walking the member table of their class, so keys and order come
 * from the table and no class needs conversion code of its own. The named functions pass one
 * record or a list of them to the shared templates. Since the template's body is visible only
 * here, the instantiations at the end are what other source files link against.
 */
#include "state/StateJson.h"

#include "platform/Portability.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace state {
namespace {

plat::Json text(const std::optional<std::string>& s) {
    return s ? plat::Json(*s) : plat::Json();
}

}  // namespace

template <class T>
plat::Json recordJson(const T& record) {
    plat::Json j = plat::Json::object();
    forEachMember<T>([&](auto k) {
        // k is an integral_constant, so its value is a constant even though it arrives as a
        // parameter. That lets m be constexpr and each if constexpr drop the branches whose member
        // pointer is null for this kind.
        constexpr Member<T> m = Record<T>::kMembers[k];
        const std::string name(m.name);
        if constexpr (m.field == Field::Boolean) {
            j.set(name, plat::Json(record.*m.boolean));
        } else if constexpr (m.field == Field::Int32) {
            j.set(name, plat::Json(record.*m.int32));
        } else if constexpr (m.field == Field::Single) {
            j.set(name, floatJson(record.*m.single));
        } else if constexpr (m.field == Field::String) {
            j.set(name, text(record.*m.string));
        } else {
            plat::Json a = plat::Json::array();
            for (bool b : (record.*m.flags).flags()) a.push(b);
            j.set(name, std::move(a));
        }
    });
    return j;
}

namespace {

template <class T>
plat::Json listJson(const std::vector<T>& list) {
    plat::Json a = plat::Json::array();
    for (const T& t : list) a.push(recordJson(t));
    return a;
}

}  // namespace

plat::Json floatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // 0.1f is written as 0.1 and read back as the double 0.1, where a plain cast would give
    // 0.10000000149011612. The string is built up to r.ptr because strtod needs a terminating
    // zero.
    auto r = plat::toChars(buf, buf + sizeof buf, f);
    // The double nearest to the float's shortest decimal prints as that same decimal.
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

plat::Json playerJson(const Player& p) { return recordJson(p); }
plat::Json optionJson(const Option& o) { return recordJson(o); }
plat::Json catsJson(const std::vector<Cats>& cats) { return listJson(cats); }
plat::Json cansJson(const std::vector<CanData>& cans) { return listJson(cans); }
plat::Json itemsJson(const std::vector<Items>& items) { return listJson(items); }
plat::Json questsJson(const std::vector<Quest>& quests) { return listJson(quests); }

}  // namespace state

namespace state {

// A class newly given a table needs a line here too, or calls to recordJson for it from other
// files fail to link.
template plat::Json recordJson(const Player&);
template plat::Json recordJson(const Option&);
template plat::Json recordJson(const Cats&);
template plat::Json recordJson(const CanData&);
template plat::Json recordJson(const Items&);
template plat::Json recordJson(const Quest&);

}  // namespace state
