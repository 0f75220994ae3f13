#include "state/SaveCodecFast.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <functional>
#include <string_view>

#include "platform/Portability.h"
#include "state/NrbfByteReader.h"
#include "state/NrbfByteWriter.h"
#include "state/SaveCodecLayout.h"

namespace state::fast {
namespace {

using layout::kFirstRecordId;
using nrbf::ByteCursor;
using nrbf::ByteReader;
using nrbf::ByteWriter;
using nrbf::RecordType;

constexpr uint8_t tag(RecordType t) { return static_cast<uint8_t>(t); }

// ---------------------------------------------------------------------------------------------
// Writing

// The string objects of one file, with their ids drawn as the general writer draws them
// (Encoder::lookup in src/state/NrbfWriter.cpp): equal strings are one object, written in place
// where it first appears and referenced after; every lookup of a string draws an id, wasted when
// the string has one already, except a lookup of the string looked up just before.
class StringIds {
public:
    // `maxStrings`: how many string members the file has, so the table never needs to grow.
    StringIds(int32_t nextId, size_t maxStrings) : next_(nextId) {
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
    int32_t next_;
    int32_t previous_ = 0;   // no string yet; string ids are never 0

    void writeString(ByteCursor& w, const std::string& s) {
        Slot& slot = find(s);
        if (slot.id == 0) {
            slot.id = next_++;
            previous_ = slot.id;
            w.u8(tag(RecordType::BinaryObjectString));
            w.i32(slot.id);
            w.lps(s);
            return;
        }
        if (slot.id != previous_) {
            ++next_;
            previous_ = slot.id;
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

// A list as the game builds it, by appending each record to a new list: the backing array holds
// grownCapacity(n) slots and the change counter equals the size. `valueBytes(record)` is what a
// record's values take at most, `stringMembers` how many string members the records have.
template <class T, class ValueBytes, class WriteValues>
Bytes encodeList(const layout::ListRuns& runs, const std::vector<T>& records,
                 ValueBytes valueBytes, size_t stringMembers, WriteValues writeValues) {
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

    StringIds strings(kFirstRecordId + size, stringMembers);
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
        writeValues(c, strings, record);
        w.advance(c);
    }
    c = w.room(1);
    c.u8(tag(RecordType::MessageEnd));
    w.advance(c);
    return std::move(w).finish();
}

// A string member takes at most its record type, id, length and bytes.
size_t stringBytes(const std::optional<std::string>& s) { return s ? 10 + s->size() : 1; }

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

// A record list laid out as encodeList lays it out, for any size, capacity and change counter.
// `readValues(reader, strings, record)` reads one record's values and sets every member.
// `minValueBytes` is the least that one record's values take; `stringMembers` how many string
// members one record has.
template <class T, class ReadValues>
std::optional<std::vector<T>> decodeList(ByteView bytes, const layout::ListRuns& runs,
                                         size_t minValueBytes, size_t stringMembers,
                                         ReadValues readValues) {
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
    if (n > r.left() / (5 + 9 + minValueBytes)) return std::nullopt;
    for (int32_t i = 0; i < size && r.ok(); ++i) {
        r.expect(tag(RecordType::MemberReference));
        r.expectI32(kFirstRecordId + i);
    }
    expectNullRun(r, capacity - size);
    if (!r.ok()) return std::nullopt;

    StringTable strings(kFirstRecordId + size - 1, bytes.size(), stringMembers * n);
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
        readValues(r, strings, record);
        if (!r.ok()) return std::nullopt;
        out.push_back(std::move(record));
    }
    r.expect(tag(RecordType::MessageEnd));
    if (!r.atEnd()) return std::nullopt;
    return out;
}

}  // namespace

Bytes encodePlayer(const Player& p) {
    const layout::PlayerRuns& runs = layout::playerRuns();
    const FlagList& coupon = p.coupon;
    const int32_t capacity = coupon.capacity();
    const size_t slots = capacity > 0 ? static_cast<size_t>(capacity) : 0;
    const size_t size = runs.head.size() + 3 + 20 * 4 + runs.coupon.size() + 8 +
                        runs.flagsHead.size() + 4 + runs.flagsType.size() + slots + 1;
    return writeFile(size, [&](ByteCursor& c) {
        c.bytes(runs.head);
        writeBool(c, p.newPlayer);
        writeBool(c, p.tutorial);
        for (int v : {p.Gold, p.Dia, p.getTotalGold(), p.getTotalDia(), p.Life, p.maxLife,
                      p.curCan, p.totalCan, p.bestCan, p.failCan, p.brokenheart, p.exp,
                      p.awareness, p.achRate})
            c.i32(v);
        writeBool(c, p.resetGameFlag);
        for (int v : {p.stage, p.catNum, p.maxCatNum, p.tablecloth, p.curMap, p.curDay}) c.i32(v);
        c.bytes(runs.coupon);
        c.i32(static_cast<int32_t>(coupon.size()));
        c.i32(coupon.version());
        c.bytes(runs.flagsHead);
        c.i32(capacity);
        c.bytes(runs.flagsType);
        for (size_t k = 0; k < slots; ++k) writeBool(c, k < coupon.size() && coupon[k]);
        c.u8(tag(RecordType::MessageEnd));
    });
}

Bytes encodeOption(const Option& o) {
    const layout::Run& head = layout::optionHead();
    return writeFile(head.size() + 3 * 4 + 2 + 1, [&](ByteCursor& c) {
        c.bytes(head);
        writeSingle(c, o.bgmVol);
        writeSingle(c, o.seVol);
        writeSingle(c, o.uiseVol);
        writeBool(c, o.vib);
        writeBool(c, o.uiGuide);
        c.u8(tag(RecordType::MessageEnd));
    });
}

Bytes encodeCats(const std::vector<Cats>& cats) {
    return encodeList(
        layout::catsRuns(), cats, [](const Cats&) { return size_t{13}; }, 0,
        [](ByteCursor& c, StringIds&, const Cats& cat) {
            c.i32(cat.exp);
            c.i32(cat.level);
            c.i32(cat.maxExp);
            writeBool(c, cat.openFlag);
        });
}

Bytes encodeCans(const std::vector<CanData>& cans) {
    return encodeList(
        layout::canRuns(), cans, [](const CanData&) { return size_t{5}; }, 0,
        [](ByteCursor& c, StringIds&, const CanData& can) {
            writeBool(c, can.openFlag);
            c.i32(can.curLevel);
        });
}

Bytes encodeItems(const std::vector<Items>& items) {
    return encodeList(
        layout::itemsRuns(), items,
        [](const Items& it) { return stringBytes(it.name) + stringBytes(it.type) + 4; },
        2 * items.size(),
        [](ByteCursor& c, StringIds& strings, const Items& it) {
            strings.write(c, it.name);
            strings.write(c, it.type);
            c.i32(it.possession);
        });
}

Bytes encodeQuests(const std::vector<Quest>& quests) {
    return encodeList(
        layout::questRuns(), quests, [](const Quest& q) { return stringBytes(q.name) + 5; },
        quests.size(),
        [](ByteCursor& c, StringIds& strings, const Quest& q) {
            strings.write(c, q.name);
            c.i32(q.step);
            writeBool(c, q.clear);
        });
}

std::optional<Player> decodePlayer(ByteView bytes) {
    const layout::PlayerRuns& runs = layout::playerRuns();
    ByteReader r(bytes);
    r.expect(runs.head);
    // Read one by one: the order of the stream, not of Player::Load's parameters.
    const bool newPlayer = readBool(r);
    const bool tutorial = readBool(r);
    const int gold = r.i32();
    const int dia = r.i32();
    const int totalGold = r.i32();
    const int totalDia = r.i32();
    const int life = r.i32();
    const int maxLife = r.i32();
    const int curCan = r.i32();
    const int totalCan = r.i32();
    const int bestCan = r.i32();
    const int failCan = r.i32();
    const int brokenheart = r.i32();
    const int exp = r.i32();
    const int awareness = r.i32();
    const int achRate = r.i32();
    const bool resetGameFlag = readBool(r);
    const int stage = r.i32();
    const int catNum = r.i32();
    const int maxCatNum = r.i32();
    const int tablecloth = r.i32();
    const int curMap = r.i32();
    const int curDay = r.i32();
    r.expect(runs.coupon);
    const int32_t size = r.i32();
    const int32_t version = r.i32();
    r.expect(runs.flagsHead);
    const int32_t capacity = r.i32();
    r.expect(runs.flagsType);
    if (!r.ok() || size < 0 || capacity < size) return std::nullopt;
    const std::span<const uint8_t> slots = r.take(static_cast<size_t>(capacity));
    r.expect(tag(RecordType::MessageEnd));
    if (!r.atEnd()) return std::nullopt;

    std::vector<bool> flags(static_cast<size_t>(size));
    for (size_t k = 0; k < flags.size(); ++k) flags[k] = slots[k] != 0;
    Player p;
    p.Load(gold, dia, totalGold, totalDia, life, maxLife, exp, awareness, achRate, resetGameFlag,
           stage, catNum, maxCatNum, curCan, totalCan, bestCan, newPlayer, failCan, brokenheart,
           tablecloth, curMap, curDay, tutorial, FlagList(std::move(flags), capacity, version));
    return p;
}

std::optional<Option> decodeOption(ByteView bytes) {
    ByteReader r(bytes);
    r.expect(layout::optionHead());
    const float bgm = readSingle(r);
    const float se = readSingle(r);
    const float uise = readSingle(r);
    const bool vib = readBool(r);
    const bool guide = readBool(r);
    r.expect(tag(RecordType::MessageEnd));
    if (!r.atEnd()) return std::nullopt;
    Option o;
    o.Load(bgm, se, uise, vib, guide);
    return o;
}

std::optional<std::vector<Cats>> decodeCats(ByteView bytes) {
    return decodeList<Cats>(bytes, layout::catsRuns(), 13, 0,
                            [](ByteReader& r, StringTable&, Cats& c) {
                                c.exp = r.i32();
                                c.level = r.i32();
                                c.maxExp = r.i32();
                                c.openFlag = readBool(r);
                            });
}

std::optional<std::vector<CanData>> decodeCans(ByteView bytes) {
    return decodeList<CanData>(bytes, layout::canRuns(), 5, 0,
                               [](ByteReader& r, StringTable&, CanData& c) {
                                   c.openFlag = readBool(r);
                                   c.curLevel = r.i32();
                               });
}

std::optional<std::vector<Items>> decodeItems(ByteView bytes) {
    return decodeList<Items>(bytes, layout::itemsRuns(), 6, 2,
                             [](ByteReader& r, StringTable& strings, Items& it) {
                                 strings.read(r, it.name);
                                 strings.read(r, it.type);
                                 it.possession = r.i32();
                             });
}

std::optional<std::vector<Quest>> decodeQuests(ByteView bytes) {
    return decodeList<Quest>(bytes, layout::questRuns(), 6, 1,
                             [](ByteReader& r, StringTable& strings, Quest& q) {
                                 strings.read(r, q.name);
                                 q.step = r.i32();
                                 q.clear = readBool(r);
                             });
}

}  // namespace state::fast
