#pragma once
// What the six save files hold besides their values: the classes of their records (names,
// members, member types) and the byte runs that the writer emits identically in every save of a
// file (header, library, class records, references whose ids never change). The general codec
// builds its graphs from the class descriptions; the fast codec copies and compares the runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/Nrbf.h"

namespace state::layout {

using Members = std::vector<std::pair<std::string, nrbf::MemberType>>;

const Members& playerMembers();
const Members& optionMembers();
const Members& catsMembers();
const Members& canMembers();
const Members& itemsMembers();
const Members& questMembers();

inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
// "System.Collections.Generic.List`1[[<element full name>]]".
std::string listClassName(std::string_view elementFullName);
// The list class and members of a list of records of the game class `className`.
std::string recordListName(std::string_view className);
Members recordListMembers(std::string_view className);
// The list class and members of the player's coupon flags.
const std::string& boolListName();
const Members& boolListMembers();

// Object ids as the writer draws them. Every file's root is object 1 and the game library is
// library 2. A record list's backing array is object 3 and its records 4, 5, ... in list order;
// the player's coupon list is object 3 and its flags array object 4.
inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kLibraryId = 2;
inline constexpr int32_t kArrayId = 3;
inline constexpr int32_t kFirstRecordId = 4;
inline constexpr int32_t kCouponListId = 3;
inline constexpr int32_t kCouponArrayId = 4;

// How many bytes of string the records read from a file of `inputSize` bytes may copy out of it
// in all. A string shared by reference is copied into every record that names it, so a small
// file sharing one long string many times would otherwise ask for far more memory than it holds.
inline size_t copiedStringBudget(size_t inputSize) { return 64 * inputSize + 65536; }

using Run = std::vector<uint8_t>;

// playerInfo.dat: head, the 23 member values, coupon, the list's _size and _version, flagsHead,
// the flag count (the list's capacity), flagsType, one byte per flag, MessageEnd.
struct PlayerRuns {
    Run head;        // header, library, the Player class record
    Run coupon;      // the reference to the coupon list, its class record, its _items reference
    Run flagsHead;   // the Boolean array's record type and id
    Run flagsType;   // its element type
};
const PlayerRuns& playerRuns();

// optionInfo.dat: head, then the five member values, then MessageEnd.
const Run& optionHead();

// A record list file: head, _size, _version, arrayHead, the capacity, arrayType, a reference to
// each record, the empty slots as one null run, firstRecord and the first record's values, each
// later record as ClassWithId (id, kFirstRecordId) and its values, MessageEnd.
struct ListRuns {
    Run head;          // header, library, the list's class record, its _items reference
    Run arrayHead;     // the backing array's record up to its length
    Run arrayType;     // the backing array's element class
    Run firstRecord;   // the first record's class record
};
const ListRuns& catsRuns();
const ListRuns& canRuns();
const ListRuns& itemsRuns();
const ListRuns& questRuns();

}  // namespace state::layout
