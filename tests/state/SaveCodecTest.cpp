// Our files are the reference serializer's bytes (tests/state/golden holds its output, made by
// tests/interop/Interop.cs), and every value survives a write and a read.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "state/SaveCodec.h"
#include "state/SampleGraphs.h"

using state::Bytes;

namespace {

// The directory comes from __FILE__, so the test finds its data whatever the working directory. A
// file that can't be opened gives empty bytes and no error, so a caller has to check for that
// itself.
Bytes golden(const std::string& name) {
    const std::string dir = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/'));
    std::ifstream f(dir + "/golden/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Counts the places where needle starts. Each search resumes one byte after the last match began,
// not after its end, so overlapping matches count too.
size_t countOf(const Bytes& b, const std::string& needle) {
    size_t n = 0;
    for (auto it = b.begin();; ++it) {
        it = std::search(it, b.end(), needle.begin(), needle.end());
        if (it == b.end()) return n;
        ++n;
    }
}

}  // namespace

TEST(SaveCodec, WritesTheReferenceSerializersBytes) {
    for (const auto& f : samples::sampleFiles()) {
        const Bytes want = golden(f.name);
        // An absent golden file reads as empty, so this reports the missing file itself instead of
        // a confusing byte mismatch.
        ASSERT_FALSE(want.empty()) << f.name;
        EXPECT_EQ(f.encode(), want) << f.name;
    }
}

TEST(SaveCodec, FirstStartFilesHaveTheDocumentedLayout) {
    const Bytes option = state::encodeOption(Option{});
    // 0.5 is the little-endian single 00 00 00 3F; the five values end just before MessageEnd.
    const Bytes tail(option.end() - 15, option.end());
    // Three floats of four bytes, two one-byte bools and the closing 11 make the 15 bytes taken
    // from the end.
    EXPECT_EQ(tail, (Bytes{0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 1, 1, 11}));

    // Backing arrays hold the capacity, not the count: 32 slots for 20 cats, 12 trailing nulls
    // as one run, then the records.
    const Bytes cats = state::encodeCats(std::vector<Cats>(20));
    // Capacity doubles from 4, so 20 cats pass 4, 8 and 16 and land on 32, stored little-endian as
    // 32, 0, 0, 0.
    const Bytes arrayHead = {7, 3, 0, 0, 0, 0, 1, 0, 0, 0, 32, 0, 0, 0, 4, 4, 'C', 'a', 't', 's'};
    EXPECT_NE(std::search(cats.begin(), cats.end(), arrayHead.begin(), arrayHead.end()), cats.end());
    // The 12 is 32 slots less 20 cats. The bytes after it tie the run to what follows, so nulls
    // placed after the records would not match.
    const Bytes run = {13, 12, 5, 4, 0, 0, 0};
    EXPECT_NE(std::search(cats.begin(), cats.end(), run.begin(), run.end()), cats.end());

    // Shared kind strings are written once and referenced after.
    const Bytes items = state::encodeItems(samples::firstStartInventory());
    EXPECT_EQ(countOf(items, "tablecloth"), 1u);
    EXPECT_EQ(countOf(items, "map6"), 1u);
    // The length byte in front keeps this from matching inside names such as "map1", whose own
    // length byte is 4.
    EXPECT_EQ(countOf(items, "\x03map"), 1u);
}

TEST(SaveCodec, GoldenFilesReadBackAsTheirRecords) {
    auto player = state::decodePlayer(golden("varied-playerInfo.dat"));
    ASSERT_TRUE(player) << player.error;
    EXPECT_EQ(*player.value, samples::variedPlayer());
    // Literal numbers for the total and the change counter check the decoded values directly,
    // without relying on what operator== compares.
    EXPECT_EQ(player.value->getTotalGold(), 987654);
    EXPECT_EQ(player.value->coupon.version(), 6);

    auto first = state::decodePlayer(golden("playerInfo.dat"));
    ASSERT_TRUE(first) << first.error;
    // The first-start file must equal a default Player, so changing a default in the code breaks
    // this unless the golden file changes with it.
    EXPECT_EQ(*first.value, Player{});
    EXPECT_EQ(first.value->coupon.size(), 3u);

    auto option = state::decodeOption(golden("varied-optionInfo.dat"));
    ASSERT_TRUE(option) << option.error;
    EXPECT_EQ(*option.value, samples::variedOption());

    auto cats = state::decodeCats(golden("catsInfo.dat"));
    ASSERT_TRUE(cats) << cats.error;
    EXPECT_EQ(*cats.value, std::vector<Cats>(20));
    EXPECT_EQ(*state::decodeCats(golden("varied-catsInfo.dat")).value, samples::variedCats());
    EXPECT_EQ(*state::decodeCans(golden("CanInfo.dat")).value, samples::firstStartCans());
    EXPECT_EQ(*state::decodeCans(golden("varied-CanInfo.dat")).value, samples::variedCans());
    EXPECT_EQ(*state::decodeItems(golden("ItemInfo.dat")).value, samples::firstStartInventory());
    EXPECT_EQ(*state::decodeItems(golden("varied-ItemInfo.dat")).value, samples::variedItems());

    auto quests = state::decodeQuests(golden("varied-QuestInfo.dat"));
    ASSERT_TRUE(quests) << quests.error;
    EXPECT_EQ(*quests.value, samples::variedQuests());
    EXPECT_FALSE((*quests.value)[0].name.has_value());   // null, not ""
}

TEST(SaveCodec, EveryValueSurvivesAWriteAndARead) {
    struct Case {
        Player player;
        const char* what;
    };
    Player extremes;
    extremes.Gold = std::numeric_limits<int>::max();
    extremes.Dia = std::numeric_limits<int>::min();
    // The setter adds to the total, which starts at 0, so this stores -1.
    extremes.setTotalGold(-1);
    // Five flags, capacity 8, change counter 41. A decoder that rebuilt the list by adding flags
    // would end with a counter of 5 and fail here.
    extremes.coupon = state::FlagList({true, false, true, true, true}, 8, 41);
    Player empty;
    // A default Player already holds three flags, so the list has to be replaced to get the
    // zero-length case.
    empty.coupon = state::FlagList();
    for (const Case& c : {Case{samples::variedPlayer(), "varied"}, Case{extremes, "extremes"},
                          Case{empty, "empty coupon list"}}) {
        auto d = state::decodePlayer(state::encodePlayer(c.player));
        ASSERT_TRUE(d) << c.what << ": " << d.error;
        EXPECT_EQ(*d.value, c.player) << c.what;
        // Encoding again compares everything that reaches the file, including anything operator==
        // might not look at.
        EXPECT_EQ(state::encodePlayer(*d.value), state::encodePlayer(c.player)) << c.what;
    }

    // Floats come back bit for bit, NaN payloads and negative zero included.
    for (uint32_t bits : {0x3F000000u, 0x80000000u, 0x00000001u, 0x7FC00123u, 0x7F800000u,
                          std::bit_cast<uint32_t>(0.1f)}) {
        Option o;
        o.bgmVol = std::bit_cast<float>(bits);
        auto d = state::decodeOption(state::encodeOption(o));
        ASSERT_TRUE(d) << d.error;
        // Compared as bits because float equality misleads at both ends: a NaN never equals
        // itself, and negative zero equals positive zero, so a lost sign would pass.
        EXPECT_EQ(std::bit_cast<uint32_t>(d.value->bgmVol), bits);
    }

    std::vector<Items> items = samples::variedItems();
    items.emplace_back();   // both strings null
    // Empty strings next to the null ones above: the two must not turn into each other on the way
    // through.
    items.emplace_back("", "", -3);
    items.emplace_back("같은", "같은", 1);   // name and kind one string
    auto d = state::decodeItems(state::encodeItems(items));
    ASSERT_TRUE(d) << d.error;
    EXPECT_EQ(*d.value, items);

    // Sizes around the growth steps: no elements, one element in 4 slots, exactly 4 with no null
    // padding, 5 in 8 slots and 33 in 64. Padding must not come back as quests, so the count has
    // to be n again.
    for (size_t n : {0u, 1u, 4u, 5u, 33u}) {
        std::vector<Quest> quests(n);
        auto q = state::decodeQuests(state::encodeQuests(quests));
        ASSERT_TRUE(q) << n << ": " << q.error;
        EXPECT_EQ(q.value->size(), n);
    }
}

TEST(FlagList, GrowsAndCountsChangesLikeTheSavedList) {
    struct Case {
        size_t appends;
        int32_t capacity;
    };
    for (Case c : {Case{0, 0}, Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{9, 16}, Case{31, 32}}) {
        state::FlagList l;
        for (size_t k = 0; k < c.appends; ++k) l.add(false);
        EXPECT_EQ(l.capacity(), c.capacity) << c.appends;
        // grownCapacity computes from the count alone what repeated add calls reach step by step.
        // The two must agree, for example 9 appends pass 4 and 8 and stop at 16.
        EXPECT_EQ(state::grownCapacity(c.appends), c.capacity) << c.appends;
        EXPECT_EQ(l.version(), static_cast<int32_t>(c.appends));
    }
    Player p;
    // The three default flags behave like three appends: capacity 4, counter 3. Setting a flag in
    // place then raises the counter to 4 as well.
    EXPECT_EQ(p.coupon.capacity(), 4);
    EXPECT_EQ(p.coupon.version(), 3);
    p.coupon.set(0, true);
    EXPECT_TRUE(p.coupon[0]);
    EXPECT_EQ(p.coupon.version(), 4);
    // A counter at its top wraps instead of overflowing.
    state::FlagList top({false}, 4, std::numeric_limits<int32_t>::max());
    top.set(0, true);
    // Plain signed increment past the maximum is undefined in C++, so the step from maximum to
    // minimum needs arithmetic that is defined to wrap.
    EXPECT_EQ(top.version(), std::numeric_limits<int32_t>::min());
}

TEST(Player, TotalsAddAndLoadAssignsEveryField) {
    Player p;
    p.setTotalGold(50);
    // Despite its name the setter accumulates: 50 and then 100 give 150, not 100.
    p.setTotalGold(100);
    EXPECT_EQ(p.getTotalGold(), 150);
    p.setTotalDia(7);
    EXPECT_EQ(p.getTotalDia(), 7);

    Player q;
    state::FlagList flags({true}, 4, 1);
    // Each number equals its argument position, so two swapped int assignments show up below.
    // Positions 10, 17 and 23 are the bools and 24 is the flag list.
    q.Load(1, 2, 3, 4, 5, 6, 7, 8, 9, true, 11, 12, 13, 14, 15, 16, false, 18, 19, 20, 21, 22,
           true, flags);
    EXPECT_EQ(q.Gold, 1);
    EXPECT_EQ(q.Dia, 2);
    EXPECT_EQ(q.getTotalGold(), 3);
    EXPECT_EQ(q.getTotalDia(), 4);
    EXPECT_EQ(q.Life, 5);
    EXPECT_EQ(q.maxLife, 6);
    EXPECT_EQ(q.exp, 7);
    EXPECT_EQ(q.awareness, 8);
    EXPECT_EQ(q.achRate, 9);
    EXPECT_TRUE(q.resetGameFlag);
    EXPECT_EQ(q.stage, 11);
    EXPECT_EQ(q.catNum, 12);
    EXPECT_EQ(q.maxCatNum, 13);
    EXPECT_EQ(q.curCan, 14);
    EXPECT_EQ(q.totalCan, 15);
    EXPECT_EQ(q.bestCan, 16);
    EXPECT_FALSE(q.newPlayer);
    EXPECT_EQ(q.failCan, 18);
    EXPECT_EQ(q.brokenheart, 19);
    EXPECT_EQ(q.tablecloth, 20);
    EXPECT_EQ(q.curMap, 21);
    EXPECT_EQ(q.curDay, 22);
    EXPECT_TRUE(q.tutorial);
    EXPECT_EQ(q.coupon, flags);
}
