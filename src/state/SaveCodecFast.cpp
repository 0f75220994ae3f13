#include "state/SaveCodecFast.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <functional>
#include <string_view>

#include "platform/Portability.h"
#include "state/NrbfByteReader.h"
#include "state/NrbfByteWriter.h"
#include "state/NrbfObjectIds.h"
#include "state/SaveCodecLayout.h"

namespace state::fast {
namespace {

using layout::kFirstRecordId;
using state::Field;
using state::Member;
using state::Record;
using nrbf::ByteCursor;
using nrbf::ByteReader;
using nrbf::ByteWriter;
using nrbf::RecordType;

constexpr uint8_t tag(RecordType t) { return static_cast<uint8_t>(t); }

// ---------------------------------------------------------------------------------------------
// Writing

// The string objects of one file, with their ids drawn by the serializer's rule
// (nrbf::ObjectIds, as the general writer draws them): equal strings are one object, written in
// place where it first appears and referenced after.
class StringIds {
public:
    // `maxStrings`: how many string members the file has, so the table never needs to grow.
    StringIds(int32_t nextId, size_t maxStrings) : ids_(nextId) {
        size_t size = 16;
        while (size < 2 * maxStrings) size *= 2;
        mask_ = size - 1;
    }
    StringIds(const StringIds&) = delete;
    StringIds& operator=(const StringIds&) = delete;

    void write(ByteCursor& w, const std::optional<std::string>& s) {
        if (s)
            writeString(w, *s);
        else
            w.u8(tag(RecordType::ObjectNull));
    }

private:
    // An open-addressing table of the strings met so far, at most half full; on the stack when
    // it is small, and only set up when the first string comes.
    struct Slot {
        const std::string* s;
        size_t hash;
        int32_t id;
    };
    static constexpr size_t kLocalSlots = 64;
    std::array<Slot, kLocalSlots> local_;   // uninitialised until used
    std::vector<Slot> heap_;
    Slot* slots_ = nullptr;
    size_t mask_;
    size_t used_ = 0;
    nrbf::ObjectIds ids_;

    void writeString(ByteCursor& w, const std::string& s) {
        Slot& slot = find(s);
        if (ids_.lookup(slot.id)) {
            w.u8(tag(RecordType::BinaryObjectString));
            w.i32(slot.id);
            w.lps(s);
            return;
        }
        w.u8(tag(RecordType::MemberReference));
        w.i32(slot.id);
    }

    // FNV-1a for the short names and kinds that files hold, the library's hash for the rest.
    static size_t hashOf(std::string_view s) {
        if (s.size() > 32) return std::hash<std::string_view>{}(s);
        uint64_t h = 14695981039346656037ull;
        for (const char c : s) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return static_cast<size_t>(h ^ (h >> 29));
    }

    Slot& find(const std::string& s) {
        if (!slots_) {
            const size_t size = mask_ + 1;
            if (size <= kLocalSlots) {
                std::fill_n(local_.begin(), size, Slot{nullptr, 0, 0});
                slots_ = local_.data();
            } else {
                heap_.assign(size, Slot{nullptr, 0, 0});
                slots_ = heap_.data();
            }
        }
        const size_t h = hashOf(s);
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.s) {
                ++used_;
                assert(2 * used_ <= mask_ + 1);   // the caller counted the strings right
                slot = {&s, h, 0};                // its id is drawn by the caller
                return slot;
            }
            if (slot.hash == h && *slot.s == s) return slot;
        }
    }
};

void writeNullRun(ByteCursor& w, int32_t count) {
    if (count == 1) {
        w.u8(tag(RecordType::ObjectNull));
    } else if (count > 1 && count < 256) {
        w.u8(tag(RecordType::ObjectNullMultiple256));
        w.u8(static_cast<uint8_t>(count));
    } else if (count >= 256) {
        w.u8(tag(RecordType::ObjectNullMultiple));
        w.i32(count);
    }
}

void writeBool(ByteCursor& w, bool b) { w.u8(b ? 1 : 0); }
void writeSingle(ByteCursor& w, float f) { w.i32(plat::bitCast<int32_t>(f)); }

// A file of `size` bytes written by `write` through one cursor.
template <class Write>
Bytes writeFile(size_t size, Write write) {
    ByteWriter w(size);
    ByteCursor c = w.room(size);
    write(c);
    w.advance(c);
    return std::move(w).finish();
}

// A string member takes at most its record type, id, length and bytes.
size_t stringBytes(const std::optional<std::string>& s) { return s ? 10 + s->size() : 1; }

// What one record's values take at most: the fixed-size members, and its strings.
template <class T>
constexpr size_t fixedValueBytes() {
    size_t n = 0;
    for (const Member<T>& m : Record<T>::kMembers) {
        switch (m.field) {
        case Field::Boolean: n += 1; break;
        case Field::Int32:
        case Field::Single: n += 4; break;
        case Field::String: break;
        case Field::Flags: n += 5; break;   // a reference to the list, written after the record
        }
    }
    return n;
}
template <class T>
size_t valueBytes(const T& record) {
    size_t n = fixedValueBytes<T>();
    forEachMember<T>([&](auto k) {
        constexpr Member<T> m = Record<T>::kMembers[k];
        if constexpr (m.field == Field::String) n += stringBytes(record.*m.string);
    });
    return n;
}

// One record's values in member order. A Flags member is written as a reference to the list,
// which the caller writes after the record; `flags` is set to it.
template <class T>
void writeValues(ByteCursor& c, StringIds* strings, const T& record, const FlagList** flags) {
    forEachMember<T>([&](auto k) {
        constexpr Member<T> m = Record<T>::kMembers[k];
        if constexpr (m.field == Field::Boolean) {
            writeBool(c, record.*m.boolean);
        } else if constexpr (m.field == Field::Int32) {
            c.i32(record.*m.int32);
        } else if constexpr (m.field == Field::Single) {
            writeSingle(c, record.*m.single);
        } else if constexpr (m.field == Field::String) {
            strings->write(c, record.*m.string);
        } else {
            c.u8(tag(RecordType::MemberReference));
            c.i32(layout::kFlagsListId);
            *flags = &(record.*m.flags);
        }
    });
}

// A file whose root is one record. Its strings would take the ids the layout gives the flags
// list, and a second list would need ids of its own: root records have neither.
template <class T>
Bytes encodeRoot(const T& record) {
    static_assert(countOf<T>(Field::String) == 0 && countOf<T>(Field::Flags) <= 1);
    constexpr bool kHasFlags = countOf<T>(Field::Flags) == 1;
    const layout::RootRuns& runs = layout::rootRuns<T>();
    const FlagList* flags = nullptr;
    forEachMember<T>([&](auto k) {
        constexpr Member<T> m = Record<T>::kMembers[k];
        if constexpr (m.field == Field::Flags) flags = &(record.*m.flags);
    });
    const int32_t capacity = flags ? flags->capacity() : 0;
    const size_t slots = capacity > 0 ? static_cast<size_t>(capacity) : 0;
    size_t size = runs.head.size() + fixedValueBytes<T>() + 1;
    if (kHasFlags)
        size += runs.flagsList.size() + 8 + runs.flagsHead.size() + 4 + runs.flagsType.size() + slots;
    return writeFile(size, [&](ByteCursor& c) {
        c.bytes(runs.head);
        writeValues(c, nullptr, record, &flags);
        if constexpr (kHasFlags) {
            const FlagList& list = *flags;
            c.bytes(runs.flagsList);
            c.i32(static_cast<int32_t>(list.size()));
            c.i32(list.version());
            c.bytes(runs.flagsHead);
            c.i32(capacity);
            c.bytes(runs.flagsType);
            for (size_t k = 0; k < slots; ++k) writeBool(c, k < list.size() && list[k]);
        }
        c.u8(tag(RecordType::MessageEnd));
    });
}

// A list as the game builds it, by appending each record to a new list: the backing array holds
// grownCapacity(n) slots and the change counter equals the size.
template <class T>
Bytes encodeList(const std::vector<T>& records) {
    static_assert(countOf<T>(Field::Flags) == 0, "records in lists hold no lists");
    const layout::ListRuns& runs = layout::listRuns<T>();
    const auto size = static_cast<int32_t>(records.size());
    const int32_t capacity = grownCapacity(records.size());
    const size_t n = records.size();
    const size_t front = runs.head.size() + 8 + runs.arrayHead.size() + 4 + runs.arrayType.size() +
                         5 * n + 5;   // the references, then a null run of at most 5 bytes
    constexpr size_t kClassWithId = 9;
    size_t total = front + runs.firstRecord.size() + 1;
    for (const T& record : records) total += kClassWithId + valueBytes(record);
    ByteWriter w(total);

    ByteCursor c = w.room(front);
    c.bytes(runs.head);
    c.i32(size);
    c.i32(size);
    c.bytes(runs.arrayHead);
    c.i32(capacity);
    c.bytes(runs.arrayType);
    for (int32_t i = 0; i < size; ++i) {
        c.u8(tag(RecordType::MemberReference));
        c.i32(kFirstRecordId + i);
    }
    writeNullRun(c, capacity - size);
    w.advance(c);

    StringIds strings(kFirstRecordId + size, countOf<T>(Field::String) * n);
    for (int32_t i = 0; i < size; ++i) {
        const T& record = records[static_cast<size_t>(i)];
        c = w.room((i == 0 ? runs.firstRecord.size() : kClassWithId) + valueBytes(record));
        if (i == 0) {
            c.bytes(runs.firstRecord);
        } else {
            c.u8(tag(RecordType::ClassWithId));
            c.i32(kFirstRecordId + i);
            c.i32(kFirstRecordId);
        }
        writeValues<T>(c, &strings, record, nullptr);
        w.advance(c);
    }
    c = w.room(1);
    c.u8(tag(RecordType::MessageEnd));
    w.advance(c);
    return std::move(w).finish();
}

// ---------------------------------------------------------------------------------------------
// Reading

// The string members of one list file. A string in place must take an id above every id read
// before it (so no object of the file has it twice); a reference must name a string read
// before. Streams that share strings otherwise are left to the general reader. What the records
// copy out is held to the general reader's budget, so a file that names one long string many
// times is refused the same way.
class StringTable {
public:
    // `maxStrings`: how many string members the records have.
    StringTable(int32_t lastRecordId, size_t inputSize, size_t maxStrings)
        : last_(lastRecordId),
          budget_(layout::copiedStringBudget(inputSize)),
          maxStrings_(maxStrings) {}

    // Sets `into`: null, or the string.
    void read(ByteReader& r, std::optional<std::string>& into) {
        if (r.skip(tag(RecordType::ObjectNull)))
            into.reset();
        else
            readString(r, into);
    }

private:
    std::vector<std::pair<int32_t, std::string_view>> strings_;   // by ascending id
    int32_t last_;
    size_t budget_;
    size_t maxStrings_;

    void readString(ByteReader& r, std::optional<std::string>& into) {
        const uint8_t t = r.u8();
        const int32_t id = r.i32();
        if (t == tag(RecordType::BinaryObjectString)) {
            const std::string_view s = r.lps();
            if (!r.ok() || id <= last_) return r.fail();
            last_ = id;
            if (strings_.empty()) strings_.reserve(maxStrings_);
            strings_.emplace_back(id, s);
            return copy(r, s, into);
        }
        if (t == tag(RecordType::MemberReference) && r.ok()) {
            const auto it = std::lower_bound(strings_.begin(), strings_.end(), id,
                                             [](const auto& e, int32_t v) { return e.first < v; });
            if (it != strings_.end() && it->first == id) return copy(r, it->second, into);
        }
        r.fail();
    }

    void copy(ByteReader& r, std::string_view s, std::optional<std::string>& into) {
        if (s.size() > budget_) return r.fail();
        budget_ -= s.size();
        into.emplace(s);
    }
};

bool readBool(ByteReader& r) { return r.u8() != 0; }
float readSingle(ByteReader& r) { return plat::bitCast<float>(r.i32()); }

void expectNullRun(ByteReader& r, int32_t count) {
    if (count == 1) {
        r.expect(tag(RecordType::ObjectNull));
    } else if (count > 1 && count < 256) {
        r.expect(tag(RecordType::ObjectNullMultiple256));
        r.expect(static_cast<uint8_t>(count));
    } else if (count >= 256) {
        r.expect(tag(RecordType::ObjectNullMultiple));
        r.expectI32(count);
    }
}

// One record's values in member order, every member set. A Flags member must be the reference
// to the list that follows the record; `flags` is set to where its list goes.
template <class T>
void readValues(ByteReader& r, StringTable* strings, T& record, FlagList** flags) {
    forEachMember<T>([&](auto k) {
        constexpr Member<T> m = Record<T>::kMembers[k];
        if constexpr (m.field == Field::Boolean) {
            record.*m.boolean = readBool(r);
        } else if constexpr (m.field == Field::Int32) {
            record.*m.int32 = r.i32();
        } else if constexpr (m.field == Field::Single) {
            record.*m.single = readSingle(r);
        } else if constexpr (m.field == Field::String) {
            strings->read(r, record.*m.string);
        } else {
            r.expect(tag(RecordType::MemberReference));
            r.expectI32(layout::kFlagsListId);
            *flags = &(record.*m.flags);
        }
    });
}

template <class T>
std::optional<T> decodeRoot(ByteView bytes) {
    static_assert(countOf<T>(Field::String) == 0 && countOf<T>(Field::Flags) <= 1);
    constexpr bool kHasFlags = countOf<T>(Field::Flags) == 1;
    const layout::RootRuns& runs = layout::rootRuns<T>();
    ByteReader r(bytes);
    r.expect(runs.head);
    T record;
    FlagList* flags = nullptr;
    readValues(r, nullptr, record, &flags);
    if constexpr (kHasFlags) {
        r.expect(runs.flagsList);
        const int32_t size = r.i32();
        const int32_t version = r.i32();
        r.expect(runs.flagsHead);
        const int32_t capacity = r.i32();
        r.expect(runs.flagsType);
        if (!r.ok() || size < 0 || capacity < size) return std::nullopt;
        const std::span<const uint8_t> slots = r.take(static_cast<size_t>(capacity));
        if (!r.ok()) return std::nullopt;
        std::vector<bool> list(static_cast<size_t>(size));
        for (size_t k = 0; k < list.size(); ++k) list[k] = slots[k] != 0;
        *flags = FlagList(std::move(list), capacity, version);
    }
    r.expect(tag(RecordType::MessageEnd));
    if (!r.atEnd()) return std::nullopt;
    return record;
}

// A record list laid out as encodeList lays it out, for any size, capacity and change counter.
template <class T>
std::optional<std::vector<T>> decodeList(ByteView bytes) {
    const layout::ListRuns& runs = layout::listRuns<T>();
    // The least that one record's values take: a string member at least a null.
    constexpr size_t kMinValueBytes = fixedValueBytes<T>() + countOf<T>(Field::String);
    ByteReader r(bytes);
    r.expect(runs.head);
    const int32_t size = r.i32();
    r.i32();   // _version: nothing reads it back
    r.expect(runs.arrayHead);
    const int32_t capacity = r.i32();
    r.expect(runs.arrayType);
    if (!r.ok() || size < 0 || capacity < size) return std::nullopt;
    // Every record takes its reference, a ClassWithId at the least, and its values: a size that
    // the bytes left cannot hold is refused before anything is allocated for it.
    const auto n = static_cast<size_t>(size);
    if (n > r.left() / (5 + 9 + kMinValueBytes)) return std::nullopt;
    for (int32_t i = 0; i < size && r.ok(); ++i) {
        r.expect(tag(RecordType::MemberReference));
        r.expectI32(kFirstRecordId + i);
    }
    expectNullRun(r, capacity - size);
    if (!r.ok()) return std::nullopt;

    StringTable strings(kFirstRecordId + size - 1, bytes.size(), countOf<T>(Field::String) * n);
    std::vector<T> out;
    out.reserve(n);
    // One record filled for each entry and moved in; readValues sets every member. (Building
    // each entry anew, in place or not, costs a zeroing of the whole record first.)
    T record;
    for (int32_t i = 0; i < size; ++i) {
        if (i == 0) {
            r.expect(runs.firstRecord);
        } else {
            r.expect(tag(RecordType::ClassWithId));
            r.expectI32(kFirstRecordId + i);
            r.expectI32(kFirstRecordId);
        }
        readValues<T>(r, &strings, record, nullptr);
        if (!r.ok()) return std::nullopt;
        out.push_back(std::move(record));
    }
    r.expect(tag(RecordType::MessageEnd));
    if (!r.atEnd()) return std::nullopt;
    return out;
}

}  // namespace

Bytes encodePlayer(const Player& p) { return encodeRoot(p); }
Bytes encodeOption(const Option& o) { return encodeRoot(o); }
Bytes encodeCats(const std::vector<Cats>& cats) { return encodeList(cats); }
Bytes encodeCans(const std::vector<CanData>& cans) { return encodeList(cans); }
Bytes encodeItems(const std::vector<Items>& items) { return encodeList(items); }
Bytes encodeQuests(const std::vector<Quest>& quests) { return encodeList(quests); }

std::optional<Player> decodePlayer(ByteView bytes) { return decodeRoot<Player>(bytes); }
std::optional<Option> decodeOption(ByteView bytes) { return decodeRoot<Option>(bytes); }
std::optional<std::vector<Cats>> decodeCats(ByteView bytes) { return decodeList<Cats>(bytes); }
std::optional<std::vector<CanData>> decodeCans(ByteView bytes) { return decodeList<CanData>(bytes); }
std::optional<std::vector<Items>> decodeItems(ByteView bytes) { return decodeList<Items>(bytes); }
std::optional<std::vector<Quest>> decodeQuests(ByteView bytes) { return decodeList<Quest>(bytes); }

}  // namespace state::fast
