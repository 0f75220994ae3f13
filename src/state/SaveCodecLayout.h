#pragma once
// What the six save files hold besides their values, derived from the record table
// (SaveRecords.h): the class descriptions of their records and lists, and the byte runs that
// the writer emits identically in every save of a file (header, library, class records,
// references whose ids never change). The general codec builds its graphs from the class
// descriptions; the fast codec copies and compares the runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/Nrbf.h"
#include "state/SaveCodec.h"
#include "state/SaveRecords.h"

namespace state::layout {

inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
// "System.Collections.Generic.List`1[[<element full name>]]".
std::string listClassName(std::string_view elementFullName);
// The list class of a list of records of the game class `className`, with its members.
std::string recordListName(std::string_view className);
nrbf::ClassInfo recordListInfo(std::string_view className);
// The list class of a list of bool (the player's coupon flags), with its members.
const std::string& boolListName();
const nrbf::ClassInfo& boolListInfo();

// How a member of the table is declared in a class record.
nrbf::MemberType memberType(Field field);

// The class record of a saved class, from its table: name, the game library, members in file
// order with their types.
template <class T>
const nrbf::ClassInfo& classInfo() {
    static const nrbf::ClassInfo info = [] {
        nrbf::ClassInfo c;
        c.name = std::string(Record<T>::kName);
        c.library = std::string(kGameLibrary);
        for (const Member<T>& m : Record<T>::kMembers) {
            c.memberNames.emplace_back(m.name);
            c.memberTypes.push_back(memberType(m.field));
        }
        return c;
    }();
    return info;
}

// Object ids as the writer draws them (nrbf::ObjectIds). Every file's root is object 1 and the
// game library is library 2. A record list's backing array is object 3 and its records 4, 5,
// ... in list order, and its strings follow; the root record's one list of flags (the player's
// coupon list) is object 3 and its flags array object 4, since a root record has no strings.
inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kLibraryId = 2;
inline constexpr int32_t kArrayId = 3;
inline constexpr int32_t kFirstRecordId = 4;
inline constexpr int32_t kFlagsListId = 3;
inline constexpr int32_t kFlagsArrayId = 4;

// How many bytes of string the records read from a file of `inputSize` bytes may copy out of it
// in all. A string shared by reference is copied into every record that names it, so a small
// file sharing one long string many times would otherwise ask for far more memory than it holds.
inline size_t copiedStringBudget(size_t inputSize) { return 64 * inputSize + 65536; }

using Run = std::vector<uint8_t>;

// A file whose root is one record (playerInfo.dat, optionInfo.dat): head, the member values
// (a Flags member as a reference to kFlagsListId), then for a record with a Flags member
// flagsList, the list's _size and _version, flagsHead, the flag count (the list's capacity),
// flagsType, one byte per flag; then MessageEnd.
struct RootRuns {
    Run head;        // header, library, the record's class record
    Run flagsList;   // the flags list's class record and its _items reference
    Run flagsHead;   // the Boolean array's record type and id
    Run flagsType;   // its element type
};
RootRuns makeRootRuns(const nrbf::ClassInfo& info);

// A record list file: head, _size, _version, arrayHead, the capacity, arrayType, a reference to
// each record, the empty slots as one null run, firstRecord and the first record's values, each
// later record as ClassWithId (id, kFirstRecordId) and its values, MessageEnd.
struct ListRuns {
    Run head;          // header, library, the list's class record, its _items reference
    Run arrayHead;     // the backing array's record up to its length
    Run arrayType;     // the backing array's element class
    Run firstRecord;   // the first record's class record
};
ListRuns makeListRuns(const nrbf::ClassInfo& recordClass);

// The runs of each class, built once.
template <class T>
const RootRuns& rootRuns() {
    static const RootRuns runs = makeRootRuns(classInfo<T>());
    return runs;
}
template <class T>
const ListRuns& listRuns() {
    static const ListRuns runs = makeListRuns(classInfo<T>());
    return runs;
}

}  // namespace state::layout
