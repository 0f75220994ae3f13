// The fast codec against the general one: the same bytes written for every record table, the
// same records read from every file it takes, and for every other stream (damaged, cut short,
// laid out otherwise) either the same records or a refusal that leaves the stream to the
// general reader, so the public decoders answer exactly as the general reader does.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <functional>
#include <limits>

#include "state/SampleGraphs.h"
#include "state/SaveCodecFast.h"
#include "state/SaveCodecGeneral.h"
#include "state/StoreFixture.h"

using state::ByteView;
using state::Bytes;

namespace {

// The entry points for one record type, gathered so that a single template can drive them all. The
// fast decoder returns a bare optional and gives no reason for a refusal, while the other two
// return Decoded with an error text; makeCase brings both to one form.
template <class T>
struct Codecs {
    Bytes (*fastEncode)(const T&);
    Bytes (*generalEncode)(const T&);
    std::optional<T> (*fastDecode)(ByteView);
    state::Decoded<T> (*generalDecode)(ByteView);
    state::Decoded<T> (*decode)(ByteView);   // the public one
};

// Declared without a body, so a record type that has no specialization below fails to link.
template <class T>
Codecs<T> codecs();
template <>
Codecs<Player> codecs() {
    using namespace state;
    // The order must follow the members of Codecs. The two encoders have the same type, and so do
    // the last two decoders, so a swapped pair would still compile and the tests would compare the
    // wrong functions.
    return {fast::encodePlayer, general::encodePlayer, fast::decodePlayer, general::decodePlayer,
            decodePlayer};
}
template <>
Codecs<Option> codecs() {
    using namespace state;
    return {fast::encodeOption, general::encodeOption, fast::decodeOption, general::decodeOption,
            decodeOption};
}
template <>
Codecs<std::vector<Cats>> codecs() {
    using namespace state;
    return {fast::encodeCats, general::encodeCats, fast::decodeCats, general::decodeCats,
            decodeCats};
}
template <>
Codecs<std::vector<CanData>> codecs() {
    using namespace state;
    return {fast::encodeCans, general::encodeCans, fast::decodeCans, general::decodeCans,
            decodeCans};
}
template <>
Codecs<std::vector<Items>> codecs() {
    using namespace state;
    return {fast::encodeItems, general::encodeItems, fast::decodeItems, general::decodeItems,
            decodeItems};
}
template <>
Codecs<std::vector<Quest>> codecs() {
    using namespace state;
    return {fast::encodeQuests, general::encodeQuests, fast::decodeQuests, general::decodeQuests,
            decodeQuests};
}

// What a decoder made of a stream. Records are compared by their general encoding, which tells
// every value apart (a null string from an empty one, float bits, NaN included).
struct Outcome {
    // Stays false for a refusal, and then records is empty too.
    bool taken = false;
    Bytes records;
    // Empty after a refusal by the fast decoder, which has no message to give.
    std::string error;
    // The error takes part in the comparison, so the public decoder has to refuse with the same
    // words as the general one, not merely refuse.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest prints a failed comparison through this operator, which gives the size in place of a
// long dump of bytes.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    if (!o.taken) return os << "refused: " << (o.error.empty() ? "(no message)" : o.error);
    return os << "records of " << o.records.size() << " bytes";
}

// One record table of one file, with its decoders type-erased.
struct Case {
    std::string label;
    std::function<Bytes()> fastEncode;
    std::function<Bytes()> generalEncode;
    std::function<Outcome(ByteView)> fastDecode;
    std::function<Outcome(ByteView)> generalDecode;
    std::function<Outcome(ByteView)> decode;
};

// Binds a value and the codecs of its type into closures that no longer mention T, so that all
// record types fit in one vector. Each encoder closure holds its own copy of the value, and the
// decoders take whatever stream they are given.
template <class T>
Case makeCase(std::string label, T value) {
    const Codecs<T> c = codecs<T>();
    // Decoded records are written out again by the general encoder, and so are those of the fast
    // decoder below. A mistake in the fast writer therefore cannot hide one in the fast reader,
    // and outcomes can be compared as bytes.
    auto outcome = [c](const state::Decoded<T>& d) {
        return d ? Outcome{true, c.generalEncode(*d.value), {}} : Outcome{false, {}, d.error};
    };
    return {std::move(label),
            [c, value] { return c.fastEncode(value); },
            [c, value] { return c.generalEncode(value); },
            [c](ByteView b) {
                const std::optional<T> v = c.fastDecode(b);
                // A refusal becomes a plain Outcome without a message, so it would not equal a
                // general refusal that has one. The tests compare a fast outcome in full where the
                // stream was taken or is expected to be.
                return v ? Outcome{true, c.generalEncode(*v), {}} : Outcome{};
            },
            [c, outcome](ByteView b) { return outcome(c.generalDecode(b)); },
            [c, outcome](ByteView b) { return outcome(c.decode(b)); }};
}

// A nullptr leaves the member as Items sets it up, while "" assigns an empty string, so a list can
// hold both forms. The possession counts 0, 1, 2 and so on, which shows up records that change
// places.
std::vector<Items> items(std::initializer_list<std::pair<const char*, const char*>> kinds) {
    std::vector<Items> out;
    int n = 0;
    for (auto [name, type] : kinds) {
        Items it;
        if (name) it.name = name;
        if (type) it.type = type;
        it.possession = n++;
        out.push_back(it);
    }
    return out;
}

std::vector<Quest> quests(std::initializer_list<const char*> names) {
    std::vector<Quest> out;
    for (const char* name : names) {
        Quest q;
        if (name) q.name = name;
        // Both values come from the size before the push: the first quest gets step 0 and is not
        // clear, the second gets step 1 and is.
        q.step = static_cast<int>(out.size());
        q.clear = out.size() % 2 == 1;
        out.push_back(q);
    }
    return out;
}

std::vector<Case> cases() {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    std::vector<Case> out;

    Player extremes;
    extremes.newPlayer = false;
    extremes.Gold = kMax;
    extremes.Dia = kMin;
    extremes.setTotalGold(-1);
    extremes.curDay = kMin;
    // Five flags in a capacity of 8, so count and capacity differ and a reader cannot take one for
    // the other.
    extremes.coupon = state::FlagList({true, false, true, true, true}, 8, kMin);
    Player noCoupons;
    noCoupons.coupon = state::FlagList();
    Player fullCoupons;
    // Count equals capacity, which leaves no unused slots after the flags.
    fullCoupons.coupon = state::FlagList({true, true, true, true}, 4, kMax);
    Player roomyCoupons;   // capacity far above the count, as a list that was cleared leaves it
    roomyCoupons.coupon = state::FlagList({false, true}, 300, 17);
    out.push_back(makeCase("player first start", Player{}));
    out.push_back(makeCase("player lived-in", samples::variedPlayer()));
    out.push_back(makeCase("player extremes", extremes));
    out.push_back(makeCase("player without coupons", noCoupons));
    out.push_back(makeCase("player with a full coupon list", fullCoupons));
    out.push_back(makeCase("player with a roomy coupon list", roomyCoupons));

    out.push_back(makeCase("option first start", Option{}));
    out.push_back(makeCase("option lived-in", samples::variedOption()));
    Option odd;
    // The NaN carries extra bits that must survive unchanged, and -0.0f equals 0.0f under ==
    // although its sign bit differs, so only a comparison of bits can tell whether the values were
    // kept.
    odd.Load(std::bit_cast<float>(0x7FC00123u), -0.0f, std::numeric_limits<float>::infinity(),
             true, false);
    out.push_back(makeCase("option NaN, -0, infinity", odd));
    odd.Load(std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
             std::bit_cast<float>(0xFFFFFFFFu), false, true);
    out.push_back(makeCase("option denormal, max, all bits", odd));

    // List sizes around the null-run forms: none, one null, a short run, a run of 256 or more.
    for (size_t n : {0u, 1u, 3u, 4u, 5u, 20u, 257u, 513u})
        out.push_back(makeCase("cats x" + std::to_string(n), std::vector<Cats>(n)));
    out.push_back(makeCase("cats lived-in", samples::variedCats()));
    std::vector<Cats> extremeCats(2);
    // The first two members swap the largest and the smallest int between the records, so each of
    // them is tried at both ends.
    extremeCats[0] = {kMax, kMin, -1, true};
    extremeCats[1] = {kMin, kMax, 0, false};
    out.push_back(makeCase("cats extremes", extremeCats));

    out.push_back(makeCase("cans first start", samples::firstStartCans()));
    out.push_back(makeCase("cans lived-in", samples::variedCans()));
    out.push_back(makeCase("cans none", std::vector<CanData>{}));
    out.push_back(makeCase("cans one", std::vector<CanData>{CanData{true, kMin}}));

    out.push_back(makeCase("items first start", samples::firstStartInventory()));
    out.push_back(makeCase("items lived-in", samples::variedItems()));
    out.push_back(makeCase("items none", std::vector<Items>{}));
    out.push_back(makeCase("items null and empty strings",
                           items({{nullptr, nullptr}, {"", ""}, {nullptr, ""}, {"", nullptr}})));
    out.push_back(makeCase("items Korean", items({{"고양이 장난감", "아이템"}, {"지도", "아이템"}})));
    // A length byte carries seven bits, so one byte reaches 127 and two reach 16383: 300 needs two
    // and 20000 needs three.
    const std::string longName(300, 'n');      // a two-byte length
    const std::string veryLong(20000, 'v');    // a three-byte length
    // The second record holds the same two strings in swapped places, so each long string is also
    // met a second time, in the other member.
    out.push_back(makeCase("items long strings",
                           items({{longName.c_str(), veryLong.c_str()},
                                  {veryLong.c_str(), longName.c_str()}})));
    // Sharing: a name equal to its own kind (looked up twice in a row), a string met again
    // after others, a kind equal to the next record's name, one record repeated.
    out.push_back(makeCase("items sharing",
                           items({{"same", "same"}, {"a", "x"}, {"b", "x"}, {"a", "x"},
                                  {"x", "a"}, {"a", nullptr}, {"a", "a"}, {nullptr, "a"}})));
    std::vector<Items> many;
    // Records 70 to 99 use the names of records 0 to 29 again, so a string is looked up after many
    // others have come between. Every third record is a map.
    for (int i = 0; i < 100; ++i)
        many.emplace_back("item" + std::to_string(i % 70), i % 3 ? "item" : "map", i);
    out.push_back(makeCase("items many distinct", many));
    std::vector<Items> extremeItems = samples::firstStartInventory();
    extremeItems[0].possession = kMin;
    extremeItems[12].possession = kMax;
    out.push_back(makeCase("items extremes", extremeItems));

    out.push_back(makeCase("quests first start", std::vector<Quest>(31)));
    out.push_back(makeCase("quests lived-in", samples::variedQuests()));
    out.push_back(makeCase("quests none", std::vector<Quest>{}));
    // Covers a name repeated at once, after a null and after a different name, and the same for
    // the empty string.
    out.push_back(makeCase("quests repeated names",
                           quests({"q", "q", nullptr, "q", "r", "q", "", "", nullptr})));
    std::vector<Quest> named(40);
    // Forty different names, so none can be shared, with steps running from -20 to 19 before the
    // last is replaced below.
    for (size_t i = 0; i < named.size(); ++i) {
        named[i].name = "퀘스트 " + std::to_string(i);
        named[i].step = static_cast<int>(i) - 20;
    }
    named[39].step = kMin;
    out.push_back(makeCase("quests every one named", named));
    return out;
}

// Every truncation, and every byte changed to a few other values.
std::vector<std::pair<std::string, Bytes>> damaged(const Bytes& good) {
    std::vector<std::pair<std::string, Bytes>> out;
    // Starts with the empty stream and stops one byte short of the whole file, which would not be
    // damaged.
    for (size_t n = 0; n < good.size(); ++n)
        out.emplace_back("cut to " + std::to_string(n), Bytes(good.begin(), good.begin() + n));
    for (size_t i = 0; i < good.size(); ++i)
        for (uint8_t v : {uint8_t(good[i] ^ 0x01), uint8_t(good[i] ^ 0x80), uint8_t(0x00),
                          uint8_t(0xFF), uint8_t(good[i] + 1)}) {
            // A byte may already hold the new value: for 0x00 the third choice changes nothing and
            // would add an intact file to the list. For 0xFF the last choice wraps round to 0x00.
            if (v == good[i]) continue;
            Bytes b = good;
            b[i] = v;
            out.emplace_back("byte " + std::to_string(i) + " set to " + std::to_string(v), b);
        }
    // Tests what a reader does with data left over after a complete set of records.
    Bytes longer = good;
    longer.push_back(0);
    out.emplace_back("a byte after the end", longer);
    return out;
}

}  // namespace

TEST(FastCodec, WritesTheGeneralWritersBytesAndReadsThemBack) {
    for (const Case& c : cases()) {
        const Bytes general = c.generalEncode();
        // The general writer is the reference here, and its bytes are the input for all three
        // decoders below, so a fault in the fast writer does not blur their results.
        EXPECT_EQ(c.fastEncode(), general) << c.label;
        // The fast reader takes what the writer writes, as the records the general reader reads.
        const Outcome want{true, general, {}};
        EXPECT_EQ(c.generalDecode(general), want) << c.label;
        EXPECT_EQ(c.fastDecode(general), want) << c.label;
        EXPECT_EQ(c.decode(general), want) << c.label;
    }
}

TEST(FastCodec, DamagedFilesGetTheGeneralReadersAnswer) {
    for (const Case& c : cases()) {
        const Bytes good = c.generalEncode();
        // A file of n bytes gives up to 6n + 1 streams, each a full copy, so time and memory grow
        // with the square of the size. At 1500 bytes that is up to 9001 streams.
        if (good.size() > 1500) continue;   // the long lists add nothing but time here
        for (const auto& [what, bytes] : damaged(good)) {
            const Outcome general = c.generalDecode(bytes);
            const Outcome fast = c.fastDecode(bytes);
            // The fast reader may refuse a stream that the general one reads, as the general one
            // then takes over. The reverse fails here: records taken fast never equal a general
            // refusal.
            if (fast.taken) {
                EXPECT_EQ(fast, general) << c.label << ", " << what;
            }
            // Checked whether or not the fast reader took the stream, so this also covers the
            // hand-over to the general reader and the message it gives.
            EXPECT_EQ(c.decode(bytes), general) << c.label << ", " << what;
        }
    }
}

TEST(FastCodec, StreamsInOurLayoutThatTheGeneralReaderRefusesAreRefused) {
    struct Refused {
        std::string what;
        Case codec;
    };
    // One long string named by every record: more to copy than the file can account for.
    const std::string longName(10000, 'x');
    // The records name 2000 x 10000 = 20 million characters between them, although the string
    // itself is 10000 long.
    std::vector<Items> shared(2000, Items(longName, "item", 1));
    // The byte FF never occurs in UTF-8, and C0 80 is an overlong form of the zero character,
    // which UTF-8 forbids. The good record before the first one means the reader is already under
    // way when it meets the fault.
    std::vector<Refused> refused = {
        {"a string shared past the budget", makeCase("items", shared)},
        {"a name that is not UTF-8", makeCase("items", items({{"ok", "item"}, {"\xFF", "item"}}))},
        {"a quest name that is not UTF-8", makeCase("quests", quests({nullptr, "\xC0\x80"}))},
    };
    for (const Refused& r : refused) {
        // The general writer produces these streams, so the layout is the usual one and the
        // refusal must come from the contents.
        const Bytes bytes = r.codec.generalEncode();
        const Outcome general = r.codec.generalDecode(bytes);
        EXPECT_FALSE(general.taken) << r.what;
        EXPECT_FALSE(general.error.empty()) << r.what;
        EXPECT_FALSE(r.codec.fastDecode(bytes).taken) << r.what;
        EXPECT_EQ(r.codec.decode(bytes), general) << r.what;
    }

    // Within the budget the same sharing is read by both.
    shared.resize(10);
    const Case within = makeCase("items", shared);
    const Bytes bytes = within.generalEncode();
    // Checked apart from the comparison, so that agreement cannot come from two refusals.
    EXPECT_TRUE(within.fastDecode(bytes).taken);
    EXPECT_EQ(within.fastDecode(bytes), within.generalDecode(bytes));
}

TEST(FastCodec, FuzzSeedsAndRegressionsGetTheGeneralReadersAnswer) {
    namespace fs = std::filesystem;
    // Only the decoders of these cases are used, so the value given to each merely selects the
    // record type.
    const std::vector<Case> decoders = {
        makeCase("player", Player{}),
        makeCase("option", Option{}),
        makeCase("cats", std::vector<Cats>{}),
        makeCase("cans", std::vector<CanData>{}),
        makeCase("items", std::vector<Items>{}),
        makeCase("quests", std::vector<Quest>{}),
    };
    // Both folders are found from the place of this source file, so the working directory of the
    // test run does not matter. Two steps up from tests/state lead to the folder that holds fuzz.
    const fs::path here = fs::path(__FILE__).parent_path();
    size_t files = 0;
    for (const fs::path& dir :
         {here / "fuzz-regressions", here.parent_path().parent_path() / "fuzz" / "corpus"}) {
        // Either folder may be absent; the count at the end fails the test if neither yields a
        // file.
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().extension() == ".md") continue;
            const Bytes in = test::readBytes(e.path().string());
            // Each file goes through all the decoders, whichever record type it was meant for, so
            // the answers must also agree on streams of a foreign type.
            for (const Case& c : decoders) {
                const std::string label = e.path().filename().string() + " as " + c.label;
                const Outcome general = c.generalDecode(in);
                const Outcome fast = c.fastDecode(in);
                if (fast.taken) {
                    EXPECT_EQ(fast, general) << label;
                }
                EXPECT_EQ(c.decode(in), general) << label;
            }
            // Counts files and not decoder runs, so a folder that holds nothing but .md notes
            // leaves it at zero.
            ++files;
        }
    }
    EXPECT_GT(files, 0u) << "no seed corpus found beside the tests";
}
