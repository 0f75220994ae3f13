#pragma once
// The saved record classes described once: for each class its name in the files and, in file
// order, every member's name, how it is stored and the record field it belongs to. The file
// layouts (SaveCodecLayout), the fast codec, the general codec's graphs and shape checks, and
// the JSON of the save tool and the driver's dumps are all built from these tables, so a new
// member is one line here (and the field in its class).
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "state/CanData.h"
#include "state/Cats.h"
#include "state/FlagList.h"
#include "state/Items.h"
#include "state/Option.h"
#include "state/Player.h"
#include "state/Quest.h"

namespace state {

// How a member is stored: Boolean, Int32 and Single are primitives written in place; String is
// a string object (written in place once, then referenced) or null; Flags is a list of bool
// (a system-class object of its own, referenced from the member).
// A kind whose value lies outside the record (String's long texts, Flags' entries) is one the
// per-frame save's ByteSnapshot must compare on its own: a new such kind goes there too.
enum class Field : uint8_t { Boolean, Int32, Single, String, Flags };

// One member of a saved class. Exactly the pointer of its field kind is set. `lo` and `hi` are
// the values the game itself ever gives the member (what the save tool lets one set); the codec
// reads and writes any value of the field's type.
template <class T>
struct Member {
    std::string_view name;
    Field field = Field::Int32;
    bool T::*boolean = nullptr;
    int T::*int32 = nullptr;
    float T::*single = nullptr;
    std::optional<std::string> T::*string = nullptr;
    FlagList T::*flags = nullptr;
    double lo = std::numeric_limits<int32_t>::min();
    double hi = std::numeric_limits<int32_t>::max();
};

namespace member {

template <class T>
constexpr Member<T> boolean(std::string_view name, bool T::*f) {
    return {.name = name, .field = Field::Boolean, .boolean = f, .lo = 0, .hi = 1};
}
template <class T>
constexpr Member<T> int32(std::string_view name, int T::*f,
                          double lo = std::numeric_limits<int32_t>::min(),
                          double hi = std::numeric_limits<int32_t>::max()) {
    return {.name = name, .field = Field::Int32, .int32 = f, .lo = lo, .hi = hi};
}
template <class T>
constexpr Member<T> single(std::string_view name, float T::*f, double lo, double hi) {
    return {.name = name, .field = Field::Single, .single = f, .lo = lo, .hi = hi};
}
template <class T>
constexpr Member<T> string(std::string_view name, std::optional<std::string> T::*f) {
    return {.name = name, .field = Field::String, .string = f};
}
template <class T>
constexpr Member<T> flags(std::string_view name, FlagList T::*f) {
    return {.name = name, .field = Field::Flags, .flags = f};
}

// Counts and amounts the game never takes below zero.
inline constexpr double kNone = 0;
inline constexpr double kAny = std::numeric_limits<int32_t>::max();

}  // namespace member

// The table of one saved class: kName, its class name in the files, and kMembers, in file order.
template <class T>
struct Record;

template <>
struct Record<Player> {
    static constexpr std::string_view kName = "Player";
    static constexpr std::array kMembers = {
        member::boolean("newPlayer", &Player::newPlayer),
        member::boolean("tutorial", &Player::tutorial),
        member::int32("Gold", &Player::Gold, member::kNone, member::kAny),
        member::int32("Dia", &Player::Dia, member::kNone, member::kAny),
        member::int32("TotalGold", &Player::TotalGold, member::kNone, member::kAny),
        member::int32("TotalDia", &Player::TotalDia, member::kNone, member::kAny),
        member::int32("Life", &Player::Life, 0, 5),
        member::int32("maxLife", &Player::maxLife, 1, 5),
        member::int32("curCan", &Player::curCan, member::kNone, member::kAny),
        member::int32("totalCan", &Player::totalCan, member::kNone, member::kAny),
        member::int32("bestCan", &Player::bestCan, member::kNone, member::kAny),
        member::int32("failCan", &Player::failCan, member::kNone, member::kAny),
        member::int32("brokenheart", &Player::brokenheart, member::kNone, member::kAny),
        member::int32("exp", &Player::exp, member::kNone, member::kAny),
        // A serving keeps it within 0 to 2000000, but quest rewards add to it without that cap.
        member::int32("awareness", &Player::awareness, member::kNone, member::kAny),
        member::int32("achRate", &Player::achRate, member::kNone, member::kAny),
        member::boolean("resetGameFlag", &Player::resetGameFlag),
        member::int32("stage", &Player::stage, member::kNone, member::kAny),
        member::int32("catNum", &Player::catNum, member::kNone, member::kAny),
        member::int32("maxCatNum", &Player::maxCatNum, member::kNone, member::kAny),
        member::int32("tablecloth", &Player::tablecloth, 0, 2),
        member::int32("curMap", &Player::curMap, 1, 6),
        member::int32("curDay", &Player::curDay, 0, 2),
        member::flags("coupon", &Player::coupon),
    };
};

template <>
struct Record<Option> {
    static constexpr std::string_view kName = "Option";
    static constexpr std::array kMembers = {
        member::single("bgmVol", &Option::bgmVol, 0, 1),
        member::single("seVol", &Option::seVol, 0, 1),
        member::single("uiseVol", &Option::uiseVol, 0, 1),
        member::boolean("vib", &Option::vib),
        member::boolean("uiGuide", &Option::uiGuide),
    };
};

template <>
struct Record<Cats> {
    static constexpr std::string_view kName = "Cats";
    static constexpr std::array kMembers = {
        member::int32("exp", &Cats::exp, 0, 2000),
        member::int32("level", &Cats::level, 1, 3),
        member::int32("maxExp", &Cats::maxExp, 1, 2000),
        member::boolean("openFlag", &Cats::openFlag),
    };
};

template <>
struct Record<CanData> {
    static constexpr std::string_view kName = "CanData";
    static constexpr std::array kMembers = {
        member::boolean("openFlag", &CanData::openFlag),
        member::int32("curLevel", &CanData::curLevel, 1, 10),
    };
};

template <>
struct Record<Items> {
    static constexpr std::string_view kName = "Items";
    static constexpr std::array kMembers = {
        member::string("name", &Items::name),
        member::string("type", &Items::type),
        member::int32("possession", &Items::possession, member::kNone, member::kAny),
    };
};

template <>
struct Record<Quest> {
    static constexpr std::string_view kName = "Quest";
    static constexpr std::array kMembers = {
        member::string("name", &Quest::name),
        member::int32("step", &Quest::step, member::kNone, member::kAny),
        member::boolean("clear", &Quest::clear),
    };
};

template <class T>
inline constexpr size_t kMemberCount = Record<T>::kMembers.size();

// Calls fn(std::integral_constant<size_t, k>) for every member k of T in file order, so that
// the member's table entry is a constant where fn uses it (the fast codec's loops unroll into
// straight reads and writes of the fields).
template <class T, class Fn>
constexpr void forEachMember(Fn&& fn) {
    [&]<size_t... K>(std::index_sequence<K...>) {
        (fn(std::integral_constant<size_t, K>{}), ...);
    }(std::make_index_sequence<kMemberCount<T>>{});
}

// How many members of T are stored as `field`.
template <class T>
constexpr size_t countOf(Field field) {
    size_t n = 0;
    for (const Member<T>& m : Record<T>::kMembers) n += m.field == field ? 1 : 0;
    return n;
}

}  // namespace state
