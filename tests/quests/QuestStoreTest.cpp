// The quest table and the progress store.
#include <gtest/gtest.h>

#include <iterator>

#include "quests/QuestTable.h"
#include "state/SampleGraphs.h"
#include "state/StoreFixture.h"

using test::golden;
using test::readBytes;
using test::StoreWorld;
using test::writeBytes;

// With no quest file in the directory, starting must give 31 default records in memory and write a
// file that matches the golden one byte for byte, so a change in the encoding fails here too.
TEST(QuestStore, FirstStartWrites31EmptyRecords) {
    StoreWorld w(test::freshDir("quests-first"));
    w.start();
    // Stops the test here, since the next line dereferences the instance.
    ASSERT_TRUE(QuestManager::instance);
    const auto& list = QuestManager::instance->questList;
    ASSERT_EQ(list.size(), 31u);
    for (const Quest& q : list) EXPECT_EQ(q, Quest{});
    EXPECT_EQ(QuestManager::instance->questDataList.size(), 31u);
    EXPECT_EQ(readBytes(w.path(state::kQuestFile)), golden("QuestInfo.dat"));
}

// Saves hold no names, so a record belongs to a quest only through its index. Each case writes a
// file of a different length before the start and expects 31 records after it: with 12 saved, 0 to
// 11 come from the file and 12 to 30 are defaults; with 40 saved, 31 to 39 are dropped.
TEST(QuestStore, ProgressSurvivesARestartAndLoadsByPosition) {
    struct Case {
        const char* what;
        size_t saved;
    };
    for (Case c : {Case{"same length", 31}, Case{"shorter", 12}, Case{"longer", 40}}) {
        const std::string dir = test::freshDir("quests-load");
        std::vector<Quest> saved(c.saved);
        // Varies the values so that a shifted load shows up: record 7 gets progress 2 and true,
        // record 8 gets 3 and false.
        for (size_t i = 0; i < c.saved; ++i) saved[i] = Quest{std::nullopt, int(i % 5), i % 2 == 1};
        // The file has to be in place before start(), which is when the records are loaded.
        writeBytes(dir + state::kQuestFile, state::encodeQuests(saved));
        StoreWorld w(dir);
        w.start();
        const auto& list = QuestManager::instance->questList;
        // Fatal, because the loop below indexes the list up to 30. The same loop reads the saved
        // vector only below its own length, which matters in the 12-record case.
        ASSERT_EQ(list.size(), 31u) << c.what;
        for (size_t i = 0; i < 31; ++i)
            EXPECT_EQ(list[i], i < c.saved ? saved[i] : Quest{}) << c.what << " " << i;
        // Written back with exactly 31 records, names still null.
        auto file = state::decodeQuests(readBytes(w.path(state::kQuestFile)));
        ASSERT_TRUE(file) << file.error;
        // The list was already found to hold 31 records, so equality also proves the length of the
        // file, including after the 40-record save.
        EXPECT_EQ(*file.value, list);
    }
}

// Compares the built table with a literal copy, so any change to a text, reward or type must be
// made in both places.
TEST(QuestStore, TableTexts) {
    const auto t = quests::buildQuestTable();
    ASSERT_EQ(t.size(), 31u);
    struct Row {
        int index;
        const char* name;
        const char* info;
        int awa, gold, dia;
        const char* type;
    };
    // The whole table, written out here rather than read back from the code's own.
    const Row rows[] = {
        {0, "용사님! 도와죠요", "튜토리얼 1회 정독", 3, 0, 1, "once"},
        {1, "익숙한 모양의 캔", "첫 번째 캔 구입", 1, 0, 0, "once"},
        {2, "밀어서 해제다냥", "두 번째 캔 구입", 1, 0, 0, "once"},
        {3, "별모양캔 첨보냥", "세 번째 캔 구입", 1, 0, 0, "once"},
        {4, "두다다다 캔까죠냥", "네 번째 캔 구입", 1, 0, 0, "once"},
        {5, "넘딱딱해 캔까죠냥", "다섯 번째 캔 구입", 1, 0, 0, "once"},
        {6, "기본은 단단히", "1번 캔 강화레벨5 달성", 1, 0, 0, "step"},
        {7, "캔 좀 밀어본 용사", "2번 캔 강화레벨5 달성", 1, 0, 0, "step"},
        {8, "반짝반짝 작은 별", "3번 캔 강화레벨5 달성", 1, 0, 0, "step"},
        {9, "게이지는 거들 뿐", "4번 캔 강화레벨5 달성", 1, 0, 0, "step"},
        {10, "이정도야 얼마든지", "캔 10개를 까줬다.", 1, 0, 0, "once"},
        {11, "너희들을 위해서라면", "캔 100개를 까줬다.", 1, 0, 0, "once"},
        {12, "단련된 손가락", "캔 500개를 까줬다.", 1, 0, 0, "once"},
        {13, "굳센 손가락", "캔 1000개를 까줬다.", 1, 0, 0, "once"},
        {14, "강철의 손가락술사", "캔 2000개를 까줬다.", 1, 0, 0, "once"},
        {15, "호접지몽 손가락", "캔 5000개를 까줬다.", 2, 0, 0, "once"},
        {16, "초월한 손가락", "캔 10000개를 까줬다.", 2, 0, 1, "once"},
        {17, "너무나 소중한 손가락", "캔 50000개를 까줬다.", 3, 0, 1, "once"},
        {18, "아주 사소한 실수", "캔 깔 때 실수를 1회 저질렀다.", 1, 0, 0, "once"},
        {19, "아직은 작은 실수", "캔 깔 때 실수를 10회 저질렀다.", 1, 0, 0, "once"},
        {20, "실수", "캔 깔 때 실수를 50회 저질렀다.", 1, 0, 0, "once"},
        {21, "고의가 아니었어 정말", "캔 깔 때 실수를 100회 저질렀다.", 1, 0, 0, "once"},
        {22, "거짓말쟁이", "캔 깔 때 실수를 500회 저질렀다.", 1, 0, 1, "once"},
        {23, "허울만 캔따개용사", "캔 깔 때 실수를 2000회 저질렀다.", 1, 0, 1, "once"},
        {24, "용솨님! T0T", "1회 하트가 0이 되었다.", 2, 0, 0, "once"},
        {25, "서투른 용사님", "10회 하트가 0이 되었다.", 1, 0, 0, "once"},
        {26, "의지의 용사님", "100회 하트가 0이 되었다.", 1, 0, 0, "once"},
        {27, "불굴의 용사님", "1000회 하트가 0이 되었다.", 3, 0, 0, "once"},
        {28, "이제 시작이야", "5000냥을 모았다.", 1, 0, 0, "once"},
        {29, "버킷리스트가 있어", "100000냥을 모았다.", 1, 0, 0, "once"},
        {30, "티끌 모아 태산", "1000000냥을 모았다.", 1, 0, 0, "once"},
    };
    // Together with the size check on the table, this keeps t[i] in range for every row and stops
    // a row being dropped from the copy unnoticed.
    static_assert(std::size(rows) == 31);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Checks the copy itself: a row out of place would otherwise be compared with the wrong
        // quest.
        ASSERT_EQ(r.index, static_cast<int>(i));
        const QuestData& q = t[i];
        EXPECT_EQ(q.name, r.name) << r.index;
        EXPECT_EQ(q.info, r.info) << r.index;
        EXPECT_EQ(q.rewardAwa, r.awa) << r.index;
        EXPECT_EQ(q.rewardGold, r.gold) << r.index;
        EXPECT_EQ(q.rewardDia, r.dia) << r.index;
        EXPECT_EQ(q.type, r.type) << r.index;
    }
    // Cross-checks the rewards over the table as a whole: no quest pays gold, and quests 0, 16,
    // 17, 22 and 23 pay one diamond each, which makes 5.
    int diamonds = 0;
    for (const QuestData& q : t) {
        EXPECT_EQ(q.rewardGold, 0);
        diamonds += q.rewardDia;
    }
    EXPECT_EQ(diamonds, 5);
}
