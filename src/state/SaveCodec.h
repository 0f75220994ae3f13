#pragma once
// The six save files as bytes: each record list or record encoded exactly as the reference
// serializer writes it, and decoded from any MS-NRBF stream that holds the same graph. Decoding
// checks the shape (class names, members and their types, list sizes), says what is wrong, and
// keeps what a damaged file still holds.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/CanData.h"
#include "state/Cats.h"
#include "state/Items.h"
#include "state/Option.h"
#include "state/Player.h"
#include "state/Quest.h"

namespace state {

inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// File names as they are appended to the data directory (no separator is added).
inline constexpr const char* kPlayerFile = "/playerInfo.dat";
inline constexpr const char* kOptionFile = "/optionInfo.dat";
inline constexpr const char* kCatsFile = "/catsInfo.dat";
inline constexpr const char* kCanFile = "/CanInfo.dat";
inline constexpr const char* kItemFile = "/ItemInfo.dat";
inline constexpr const char* kQuestFile = "/QuestInfo.dat";
inline constexpr std::array<const char*, 6> kSaveFiles = {kPlayerFile, kOptionFile, kCatsFile,
                                                         kCanFile,    kItemFile,   kQuestFile};

// What a decoder made of a file. A file that decodes gives `value`; `repairs` says what had to
// be patched to read it the way the reference serializer reads it (a member missing, an integer
// of another width, bytes after the end, members in another order), and is empty for a file in
// our own layout. A file that does not decode gives `error` and, where the damage left the root
// record readable, `salvaged`: every member read whole before the damage, every other member
// its default (a list: the records read whole, in order); `kept` says how much that is.
template <class T>
struct Decoded {
    std::optional<T> value;
    std::string error;   // what is wrong, when value is empty
    std::vector<std::string> repairs;
    std::optional<T> salvaged;
    std::string kept;   // "12 of 24 members of Player", "7 of 20 Cats records"
    explicit operator bool() const { return value.has_value(); }
};

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

Bytes encodePlayer(const Player& player);
Bytes encodeOption(const Option& option);
Bytes encodeCats(const std::vector<Cats>& cats);
Bytes encodeCans(const std::vector<CanData>& cans);
Bytes encodeItems(const std::vector<Items>& items);
Bytes encodeQuests(const std::vector<Quest>& quests);

// The coupon list comes back as stored (a null list as an empty one); the profile store pads it.
// Decoding accepts what the reference serializer accepts (see Decoded) and salvages the rest.
Decoded<Player> decodePlayer(ByteView bytes);
Decoded<Option> decodeOption(ByteView bytes);
Decoded<std::vector<Cats>> decodeCats(ByteView bytes);
Decoded<std::vector<CanData>> decodeCans(ByteView bytes);
Decoded<std::vector<Items>> decodeItems(ByteView bytes);
Decoded<std::vector<Quest>> decodeQuests(ByteView bytes);

}  // namespace state
