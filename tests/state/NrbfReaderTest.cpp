// The reader takes any valid stream of the expected graph, whatever records and ids the writer
// chose, and refuses everything else with a message that says what is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "state/NrbfReader.h"
#include "state/SaveCodec.h"
#include "state/SampleGraphs.h"
#include "state/StreamBuilder.h"

using state::Bytes;
using test::Stream;

namespace {

Bytes golden(const std::string& name) {
    const std::string dir = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/'));
    std::ifstream f(dir + "/golden/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// A list of three Cats where every record choice differs from the writer's: the backing array in
// place inside the list, the first record in place in the array, the second in place as
// ClassWithId, the third referenced before it is defined, odd object ids, and null slots as
// single nulls and a 4-byte run.
Stream catsEveryWay() {
    Stream s;
    s.header(77).library(500);
    s.recordList(77, "Cats", 500);
    s.classArray(-3, 6, "Cats", 500)                 // _items, in place
        .cats(1000, 500, 10, 2, 2000, true)          // in place, first of its class
        .catsAgain(999, 1000, 20, 3, 1999, false)    // in place, reuses the members
        .ref(4242)                                   // defined after the list
        .null()
        .nulls(2);
    s.i32(3).i32(17);                                // _size, _version
    s.catsAgain(4242, 1000, 30, 1, 2000, true);
    s.end();
    return s;
}

// Items whose kind strings are one string object, referenced before its record appears, and a
// library that is announced between records instead of after the header.
Stream itemsSharedStrings() {
    Stream s;
    s.header(1);
    s.library(2);
    s.recordList(1, "Items", 2).ref(3).i32(2).i32(2);
    s.classArray(3, 2, "Items", 2).ref(4).ref(5);
    s.u8(5).i32(4).lps("Items");
    s.names({"name", "type", "possession"});
    s.u8(1).u8(1).u8(0).u8(8).i32(2);
    s.string(6, "catToy").ref(60).i32(4);
    s.library(9, "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    s.u8(1).i32(5).i32(4).string(7, "GoldChuhr").ref(60).i32(5);
    s.string(60, "item");
    s.end();
    return s;
}

// An Option whose class carries no member types: every value is a boxed primitive.
Stream optionUntyped() {
    Stream s;
    s.header(5).library(2);
    s.u8(3).i32(5).lps("Option").names({"bgmVol", "seVol", "uiseVol", "vib", "uiGuide"}).i32(2);
    s.boxedSingle(0.25f).boxedSingle(1.0f).boxedSingle(0.0f).boxedBool(false).boxedBool(true);
    s.end();
    return s;
}

// Quests in an object array (not a typed one) with a one-byte null run after them, names null.
Stream questsObjectArray() {
    Stream s;
    s.header(1).library(2);
    s.recordList(1, "Quest", 2).ref(3).i32(2).i32(2);
    s.u8(16).i32(3).i32(8);
    s.u8(5).i32(4).lps("Quest").names({"name", "step", "clear"});
    s.u8(1).u8(0).u8(0).u8(8).u8(1).i32(2);
    s.null().i32(2).u8(1);
    s.u8(1).i32(5).i32(4).string(6, "이름").i32(0).u8(0);
    s.nulls256(6);
    s.end();
    return s;
}

}  // namespace

TEST(NrbfReader, AcceptsEveryRecordChoiceOfAValidStream) {
    {
        auto d = state::decodeCats(catsEveryWay().bytes);
        ASSERT_TRUE(d) << d.error;
        ASSERT_EQ(d.value->size(), 3u);
        EXPECT_EQ((*d.value)[0], (Cats{10, 2, 2000, true}));
        EXPECT_EQ((*d.value)[1], (Cats{20, 3, 1999, false}));
        EXPECT_EQ((*d.value)[2], (Cats{30, 1, 2000, true}));
    }
    {
        auto d = state::decodeItems(itemsSharedStrings().bytes);
        ASSERT_TRUE(d) << d.error;
        ASSERT_EQ(d.value->size(), 2u);
        EXPECT_EQ((*d.value)[0], Items("catToy", "item", 4));
        EXPECT_EQ((*d.value)[1], Items("GoldChuhr", "item", 5));
    }
    {
        auto d = state::decodeOption(optionUntyped().bytes);
        ASSERT_TRUE(d) << d.error;
        Option want;
        want.Load(0.25f, 1.0f, 0.0f, false, true);
        EXPECT_EQ(*d.value, want);
    }
    {
        auto d = state::decodeQuests(questsObjectArray().bytes);
        ASSERT_TRUE(d) << d.error;
        ASSERT_EQ(d.value->size(), 2u);
        EXPECT_FALSE((*d.value)[0].name.has_value());
        EXPECT_EQ((*d.value)[0].step, 2);
        EXPECT_TRUE((*d.value)[0].clear);
        EXPECT_EQ((*d.value)[1].name, "이름");
    }
}

TEST(NrbfReader, PlayerMembersAreFoundByNameInAnyOrder) {
    // The coupon list's backing store as a BinaryArray of Booleans of capacity 8.
    Stream s;
    s.header(1).library(2);
    const std::vector<std::pair<const char*, int>> ints = {
        {"curDay", 2},     {"curMap", 4},        {"tablecloth", 1}, {"maxCatNum", 9},
        {"catNum", 3},     {"stage", 6},         {"achRate", 1},    {"awareness", 70},
        {"exp", 55},       {"brokenheart", 2},   {"failCan", 8},    {"bestCan", 40},
        {"totalCan", 400}, {"curCan", 12},       {"maxLife", 6},    {"Life", 4},
        {"TotalDia", 30},  {"TotalGold", 9000},  {"Dia", 3},        {"Gold", 777}};
    s.u8(5).i32(1).lps("Player").i32(24);
    s.lps("coupon");
    for (auto& [n, v] : ints) s.lps(n);
    s.lps("resetGameFlag").lps("tutorial").lps("newPlayer");
    s.u8(3);
    for (size_t k = 0; k < ints.size() + 3; ++k) s.u8(0);
    s.lps("System.Collections.Generic.List`1[[System.Boolean, " +
          std::string(state::kSystemLibrary) + "]]");
    for (size_t k = 0; k < ints.size(); ++k) s.u8(8);
    s.u8(1).u8(1).u8(1).i32(2);
    s.ref(3);
    for (auto& [n, v] : ints) s.i32(v);
    s.u8(1).u8(1).u8(0);
    s.u8(4).i32(3).lps("System.Collections.Generic.List`1[[System.Boolean, " +
                       std::string(state::kSystemLibrary) + "]]");
    s.names({"_items", "_size", "_version"}).u8(7).u8(0).u8(0).u8(1).u8(8).u8(8);
    s.ref(4).i32(3).i32(11);
    s.u8(7).i32(4).u8(0).i32(1).i32(8).u8(0).u8(1);
    for (int k = 0; k < 8; ++k) s.u8(k == 1 ? 1 : 0);
    s.end();

    auto d = state::decodePlayer(s.bytes);
    ASSERT_TRUE(d) << d.error;
    const Player& p = *d.value;
    EXPECT_EQ(p.Gold, 777);
    EXPECT_EQ(p.getTotalGold(), 9000);
    EXPECT_EQ(p.getTotalDia(), 30);
    EXPECT_EQ(p.curDay, 2);
    EXPECT_TRUE(p.resetGameFlag);
    EXPECT_TRUE(p.tutorial);
    EXPECT_FALSE(p.newPlayer);
    ASSERT_EQ(p.coupon.size(), 3u);
    EXPECT_FALSE(p.coupon[0]);
    EXPECT_TRUE(p.coupon[1]);
    EXPECT_EQ(p.coupon.capacity(), 8);
    EXPECT_EQ(p.coupon.version(), 11);
}

namespace {

struct Refusal {
    const char* what;
    std::function<Bytes()> bytes;
    const char* message;   // a part of the error
};

Bytes withByte(Bytes b, size_t at, uint8_t value) {
    b.at(at) = value;
    return b;
}

constexpr int kDeep = nrbf::kMaxNesting + 1;

Stream deepNest(int depth) {
    // A class whose one member is an object, nested in place `depth` times.
    Stream s;
    s.header(1).library(2);
    s.u8(5).i32(1).lps("Node").names({"next"}).u8(2).i32(2);
    for (int k = 0; k < depth; ++k) s.u8(1).i32(k + 2).i32(1);
    s.null();
    s.end();
    return s;
}

const std::vector<Refusal>& refusals() {
    static const std::vector<Refusal> table = {
        {"empty file", [] { return Bytes{}; }, "empty"},
        {"no header", [] { return withByte(golden("optionInfo.dat"), 0, 12); }, "header"},
        {"format version 2", [] { return withByte(golden("optionInfo.dat"), 9, 2); }, "version"},
        {"unknown record", [] { Stream s; s.header(1).u8(0x30); return s.bytes; },
         "unknown record type"},
        {"method call record", [] { Stream s; s.header(1).u8(21); return s.bytes; },
         "cannot stand here"},
        {"no end record", [] {
             Bytes b = golden("optionInfo.dat");
             b.pop_back();
             return b;
         }, "end record"},
        {"undefined reference", [] {
             Stream s;
             s.header(1).library(2).recordList(1, "Cats", 2).ref(99).i32(0).i32(0).end();
             return s.bytes;
         }, "never defined"},
        {"root missing", [] { Stream s; s.header(8).string(1, "x").end(); return s.bytes; },
         "root object"},
        {"duplicate object id", [] {
             Stream s;
             s.header(1).string(1, "a").string(1, "b").end();
             return s.bytes;
         }, "defined twice"},
        {"ClassWithId without its class", [] {
             Stream s;
             s.header(1).u8(1).i32(1).i32(40).end();
             return s.bytes;
         }, "not an earlier class record"},
        {"undefined library", [] {
             Stream s;
             s.header(1).u8(5).i32(1).lps("Option").names({}).i32(7).end();
             return s.bytes;
         }, "library id 7"},
        {"string past the end", [] {
             Stream s;
             s.header(1).u8(6).i32(1).u8(0xFF).u8(0x7F).u8('a');
             return s.bytes;
         }, "past the end"},
        {"string length over 31 bits", [] {
             Stream s;
             s.header(1).u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F);
             return s.bytes;
         }, "31 bits"},
        {"invalid UTF-8", [] { Stream s; s.header(1).string(1, "\xC3\x28").end(); return s.bytes; },
         "UTF-8"},
        {"huge primitive array", [] {
             Stream s;
             s.header(1).u8(15).i32(1).i32(0x7FFFFFFF).u8(8).i32(0).end();
             return s.bytes;
         }, "past the end"},
        {"huge member count", [] {
             Stream s;
             s.header(1).library(2).u8(5).i32(1).lps("Option").i32(0x7FFFFFFF).end();
             return s.bytes;
         }, "past the end"},
        {"negative array length", [] {
             Stream s;
             s.header(1).u8(16).i32(1).i32(-1).end();
             return s.bytes;
         }, "negative array length"},
        {"rectangular array too large", [] {
             Stream s;
             s.header(1).u8(7).i32(1).u8(2).i32(2).i32(0x10000).i32(0x10000).u8(2).end();
             return s.bytes;
         }, "too large"},
        {"null run overruns its array", [] {
             Stream s;
             s.header(1).u8(16).i32(1).i32(3).nulls256(4).end();
             return s.bytes;
         }, "overruns"},
        {"null run as a member", [] {
             Stream s;
             s.header(1).library(2).u8(5).i32(1).lps("Quest").names({"name"}).u8(1).i32(2);
             s.nulls256(1).end();
             return s.bytes;
         }, "outside an array"},
        {"nesting too deep", [] { return deepNest(kDeep).bytes; }, "nest"},
        {"invalid primitive type", [] {
             Stream s;
             s.header(1).u8(15).i32(1).i32(1).u8(18).end();
             return s.bytes;
         }, "primitive type"},
        // Valid streams of the wrong shape.
        {"a list where a Player belongs", [] { return golden("catsInfo.dat"); }, "not Player"},
        {"member of the wrong type", [] {
             Stream s;
             s.header(1).library(2).u8(5).i32(1).lps("Option");
             s.names({"bgmVol", "seVol", "uiseVol", "vib", "uiGuide"});
             s.u8(0).u8(0).u8(0).u8(0).u8(0).u8(6).u8(11).u8(11).u8(1).u8(1).i32(2);
             s.i32(0).i32(0).f32(1).f32(1).u8(1).u8(1).end();
             return s.bytes;
         }, "\"bgmVol\" of Option is not of type Single"},
    };
    return table;
}

}  // namespace

TEST(NrbfReader, RefusesBadStreamsWithAMessage) {
    for (const Refusal& r : refusals()) {
        const Bytes bytes = r.bytes();
        // Decoded as an Option, except where the case is about another record.
        std::string error;
        if (std::string(r.what) == "a list where a Player belongs" ) {
            auto d = state::decodePlayer(bytes);
            EXPECT_FALSE(d) << r.what;
            error = d.error;
        } else {
            auto d = state::decodeOption(bytes);
            EXPECT_FALSE(d) << r.what;
            error = d.error;
        }
        EXPECT_NE(error.find(r.message), std::string::npos)
            << r.what << ": got \"" << error << "\"";
    }
}

TEST(NrbfReader, NestingUpToTheBoundIsRead) {
    // Just inside the bound the stream is read (and then refused only for its shape).
    auto d = state::decodeOption(deepNest(nrbf::kMaxNesting).bytes);
    EXPECT_FALSE(d);
    EXPECT_NE(d.error.find("not Option"), std::string::npos) << d.error;
}

namespace {

struct ListRefusal {
    const char* what;
    int32_t size;
    int32_t slots;
    int records;
    const char* message;
};

}  // namespace

TEST(NrbfReader, RefusesListsThatDoNotAddUp) {
    const ListRefusal table[] = {
        {"count above capacity", 5, 4, 4, "slots"},
        {"negative count", -1, 4, 0, "slots"},
        {"null entry", 3, 4, 2, "entry 2 of the Cats list is null"},
        // A run of nulls can describe a huge array in a few bytes; the count is checked against
        // the records actually present before anything is allocated for them.
        {"huge count of nulls", 0x7FFFFFFF, 0x7FFFFFFF, 0, "entry 0 of the Cats list is null"},
    };
    for (const ListRefusal& t : table) {
        Stream s;
        s.header(1).library(2).recordList(1, "Cats", 2).ref(3).i32(t.size).i32(0);
        s.classArray(3, t.slots, "Cats", 2);
        for (int k = 0; k < t.records; ++k) s.ref(10 + k);
        if (t.slots - t.records == 1) s.null();
        else if (t.slots > t.records) s.nulls(t.slots - t.records);
        for (int k = 0; k < t.records; ++k) {
            if (k == 0) s.cats(10, 2, 1, 1, 1, false);
            else s.catsAgain(10 + k, 10, 1, 1, 1, false);
        }
        s.end();
        auto d = state::decodeCats(s.bytes);
        EXPECT_FALSE(d) << t.what;
        EXPECT_NE(d.error.find(t.message), std::string::npos) << t.what << ": " << d.error;
    }
    // A file of one record list read as another.
    auto d = state::decodeCans(golden("catsInfo.dat"));
    EXPECT_FALSE(d);
    EXPECT_NE(d.error.find("not a list of CanData"), std::string::npos) << d.error;
}

TEST(NrbfReader, AStringSharedByTooManyRecordsIsRefused) {
    // One long name referenced by thousands of records: each record would get its own copy.
    auto stream = [](int records, size_t length) {
        Stream s;
        s.header(1).library(2);
        s.recordList(1, "Items", 2).ref(3).i32(records).i32(records);
        s.classArray(3, records, "Items", 2);
        for (int k = 0; k < records; ++k) s.ref(10 + k);
        for (int k = 0; k < records; ++k) {
            if (k == 0) {
                s.u8(5).i32(10).lps("Items").names({"name", "type", "possession"});
                s.u8(1).u8(1).u8(0).u8(8).i32(2);
                s.string(5, std::string(length, 'x'));
            } else {
                s.u8(1).i32(10 + k).i32(10).ref(5);
            }
            s.null().i32(k);
        }
        s.end();
        return s.bytes;
    };
    auto many = state::decodeItems(stream(2000, 3000));
    EXPECT_FALSE(many);
    EXPECT_NE(many.error.find("shared by more records"), std::string::npos) << many.error;
    auto few = state::decodeItems(stream(13, 3000));
    ASSERT_TRUE(few) << few.error;
    EXPECT_EQ((*few.value)[12].name->size(), 3000u);
}

TEST(NrbfReader, EveryTruncationAndByteDamageIsHandled) {
    // Whatever the damage, the reader returns: a value or an error, never a crash or overread
    // (the sanitizer build watches the second). The fuzz run goes much further; this keeps the
    // plain cases on every build.
    for (const auto& f : samples::sampleFiles()) {
        const Bytes good = golden(f.name);
        ASSERT_FALSE(good.empty()) << f.name;
        for (size_t n = 0; n < good.size(); ++n) {
            const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
            auto r = nrbf::decode(cut);
            EXPECT_FALSE(r.graph) << f.name << " cut at " << n;
            EXPECT_FALSE(r.error.empty());
        }
    }
    for (const char* name : {"varied-playerInfo.dat", "varied-ItemInfo.dat", "varied-QuestInfo.dat"}) {
        const Bytes good = golden(name);
        for (size_t at = 0; at < good.size(); ++at)
            for (uint8_t v : {uint8_t{0xFF}, static_cast<uint8_t>(good[at] ^ 0x01)}) {
                const Bytes bad = withByte(good, at, v);
                auto r = nrbf::decode(bad);
                if (!r.graph) {
                    EXPECT_FALSE(r.error.empty());
                }
                auto p = state::decodePlayer(bad);
                auto i = state::decodeItems(bad);
                auto q = state::decodeQuests(bad);
                EXPECT_TRUE(p || !p.error.empty());
                EXPECT_TRUE(i || !i.error.empty());
                EXPECT_TRUE(q || !q.error.empty());
            }
    }
}
