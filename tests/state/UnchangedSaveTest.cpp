// The save of every frame encodes again exactly when a saved member changed, however it was
// changed: each member of each record kind, a string's text rewritten in place (short texts
// live inside the string, long ones elsewhere), a flags list replaced by one of the same length
// and change counter, records moved elsewhere.
#include <gtest/gtest.h>

#include <cmath>

#include "state/SampleGraphs.h"
#include "state/SaveFile.h"
#include "state/SaveRecords.h"
#include "state/StoreFixture.h"

using state::Bytes;
using state::EncodedRecords;
using state::Field;

namespace {

// Changes member `k` of `record` to another value of the same size, in place where the member
// has storage of its own (a string keeps its length, so a long one keeps its buffer).
template <class T>
void change(T& record, size_t k) {
    state::forEachMember<T>([&](auto i) {
        if (i != k) return;
        constexpr state::Member<T> m = state::Record<T>::kMembers[i];
        if constexpr (m.field == Field::Boolean) {
            record.*m.boolean = !(record.*m.boolean);
        } else if constexpr (m.field == Field::Int32) {
            record.*m.int32 ^= 1;
        } else if constexpr (m.field == Field::Single) {
            float& f = record.*m.single;
            f = f == 0.5f ? 0.25f : 0.5f;
        } else if constexpr (m.field == Field::String) {
            std::optional<std::string>& s = record.*m.string;
            if (!s)
                s = "";
            else if (s->empty())
                s.reset();
            else
                s->assign(s->size(), (*s)[0] == 'x' ? 'y' : 'x');
        } else {
            state::FlagList& f = record.*m.flags;
            f.set(0, !f[0]);
        }
    });
}

// For every member of the record that `pick` chooses in `start`: saved, saved again, changed,
// saved; the change is encoded once, with the bytes the codec gives the changed records.
template <class T, class Pick>
void expectEveryChangeEncoded(const char* what, const T& start, Bytes (*encode)(const T&), Pick pick) {
    using Each = std::remove_reference_t<decltype(pick(std::declval<T&>()))>;
    for (size_t k = 0; k < state::kMemberCount<Each>; ++k) {
        const std::string_view member = state::Record<Each>::kMembers[k].name;
        T live = start;
        EncodedRecords<T> records(encode);
        records.of(live);
        EXPECT_EQ(records.of(live), encode(start)) << what << " " << member;
        ASSERT_EQ(records.generation(), 1u) << what << " " << member;
        change(pick(live), k);
        EXPECT_EQ(records.of(live), encode(live)) << what << " " << member;
        EXPECT_NE(encode(live), encode(start)) << what << " " << member;   // the change is saved
        EXPECT_EQ(records.generation(), 2u) << what << " " << member;
        records.of(live);
        EXPECT_EQ(records.generation(), 2u) << what << " " << member;
    }
}

const std::string kLongName = "a name long enough to keep its text outside the string";

}  // namespace

TEST(UnchangedSave, EveryChangedMemberOfEveryRecordIsEncoded) {
    expectEveryChangeEncoded("player", samples::variedPlayer(), state::encodePlayer,
                             [](Player& p) -> Player& { return p; });
    expectEveryChangeEncoded("option", samples::variedOption(), state::encodeOption,
                             [](Option& o) -> Option& { return o; });
    expectEveryChangeEncoded("cat", samples::variedCats(), state::encodeCats,
                             [](std::vector<Cats>& c) -> Cats& { return c[7]; });
    expectEveryChangeEncoded("can", samples::variedCans(), state::encodeCans,
                             [](std::vector<CanData>& c) -> CanData& { return c[2]; });
    expectEveryChangeEncoded("short item", samples::variedItems(), state::encodeItems,
                             [](std::vector<Items>& i) -> Items& { return i[4]; });
    std::vector<Items> longNamed = samples::variedItems();
    longNamed[2].name = kLongName;
    expectEveryChangeEncoded("long item", longNamed, state::encodeItems,
                             [](std::vector<Items>& i) -> Items& { return i[2]; });
    // Quest 5 has a long name; the others none.
    expectEveryChangeEncoded("named quest", samples::variedQuests(), state::encodeQuests,
                             [](std::vector<Quest>& q) -> Quest& { return q[5]; });
    expectEveryChangeEncoded("quest", samples::variedQuests(), state::encodeQuests,
                             [](std::vector<Quest>& q) -> Quest& { return q[6]; });
}

TEST(UnchangedSave, ChangesThatKeepEveryOtherByteAreEncoded) {
    // Zero and minus zero are one volume to ==, but other bytes in the file.
    Option option = samples::variedOption();
    option.seVol = 0.0f;
    EncodedRecords<Option> options(state::encodeOption);
    options.of(option);
    option.seVol = -0.0f;
    EXPECT_EQ(options.of(option), state::encodeOption(option));
    EXPECT_EQ(options.generation(), 2u);

    // A coupon list copied over by one as long, as large and as often changed: only the
    // entries differ, copied into the list's own storage outside the record.
    Player player = samples::variedPlayer();
    player.coupon = state::FlagList({false, true, false}, 4, 9);
    EncodedRecords<Player> players(state::encodePlayer);
    players.of(player);
    const state::FlagList other({false, true, true}, 4, 9);
    player.coupon = other;
    EXPECT_EQ(players.of(player), state::encodePlayer(player));
    EXPECT_EQ(players.generation(), 2u);

    // One character of a long text, rewritten in place.
    std::vector<Items> items = samples::variedItems();
    items[9].type = kLongName;
    EncodedRecords<std::vector<Items>> inventory(state::encodeItems);
    inventory.of(items);
    (*items[9].type)[30] = '!';
    EXPECT_EQ(inventory.of(items), state::encodeItems(items));
    EXPECT_EQ(inventory.generation(), 2u);
}

TEST(UnchangedSave, RecordsMovedOrAssignedWholeAreNotEncodedAgainUntilTheyChange) {
    std::vector<Items> items = samples::variedItems();
    items[3].name = kLongName;
    EncodedRecords<std::vector<Items>> inventory(state::encodeItems);
    inventory.of(items);
    items.reserve(items.capacity() * 2);   // every record moves to a new place
    EXPECT_EQ(inventory.of(items), state::encodeItems(items));
    items[5] = Items(*items[5].name, *items[5].type, items[5].possession);
    EXPECT_EQ(inventory.of(items), state::encodeItems(items));
    EXPECT_EQ(inventory.generation(), 1u);
    // Still watched at the new place, short texts and long.
    (*items[3].name)[0] = 'A';
    EXPECT_EQ(inventory.of(items), state::encodeItems(items));
    (*items[5].name)[0] = 'B';
    EXPECT_EQ(inventory.of(items), state::encodeItems(items));
    EXPECT_EQ(inventory.generation(), 3u);
}

TEST(UnchangedSave, AStringChangedInPlaceThroughTheStoreIsInTheFileAfterTheNextSave) {
    const std::string dir = test::freshDir("string-in-place");
    test::StoreWorld w(dir);
    w.start();
    ItemData::instance->Save();
    (*ItemData::getInventoryItem()[4].type)[0] = 'T';   // "tablecloth" -> "Tablecloth"
    ItemData::instance->Save();
    const auto saved = state::decodeItems(test::readBytes(w.path(state::kItemFile)));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value->at(4).type, "Tablecloth");
}
