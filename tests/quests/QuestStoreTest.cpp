// The quest table and the progress store.
#include <gtest/gtest.h>

#include "quests/QuestTable.h"
#include "state/SampleGraphs.h"
#include "state/StoreFixture.h"

using test::golden;
using test::readBytes;
using test::StoreWorld;
using test::writeBytes;

TEST(QuestStore, FirstStartWrites31EmptyRecords) {
    StoreWorld w(test::freshDir("quests-first"));
    w.start();
    ASSERT_TRUE(QuestManager::instance);
    const auto& list = QuestManager::instance->questList;
    ASSERT_EQ(list.size(), 31u);
    for (const Quest& q : list) EXPECT_EQ(q, Quest{});
    EXPECT_EQ(QuestManager::instance->questDataList.size(), 31u);
    EXPECT_EQ(readBytes(w.path(state::kQuestFile)), golden("QuestInfo.dat"));
}

TEST(QuestStore, ProgressSurvivesARestartAndLoadsByPosition) {
    struct Case {
        const char* what;
        size_t saved;
    };
    for (Case c : {Case{"same length", 31}, Case{"shorter", 12}, Case{"longer", 40}}) {
        const std::string dir = test::freshDir("quests-load");
        std::vector<Quest> saved(c.saved);
        for (size_t i = 0; i < c.saved; ++i) saved[i] = Quest{std::nullopt, int(i % 5), i % 2 == 1};
        writeBytes(dir + state::kQuestFile, state::encodeQuests(saved));
        StoreWorld w(dir);
        w.start();
        const auto& list = QuestManager::instance->questList;
        ASSERT_EQ(list.size(), 31u) << c.what;
        for (size_t i = 0; i < 31; ++i)
            EXPECT_EQ(list[i], i < c.saved ? saved[i] : Quest{}) << c.what << " " << i;
        // Written back with exactly 31 records, names still null.
        auto file = state::decodeQuests(readBytes(w.path(state::kQuestFile)));
        ASSERT_TRUE(file) << file.error;
        EXPECT_EQ(*file.value, list);
    }
}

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
    const Row rows[] = {
        {0, "용사님! 도와죠요", "튜토리얼 1회 정독", 3, 0, 1, "once"},
        {6, "기본은 단단히", "1번 캔 강화레벨5 달성", 1, 0, 0, "step"},
        {17, "너무나 소중한 손가락", "캔 50000개를 까줬다.", 3, 0, 1, "once"},
        {20, "실수", "캔 깔 때 실수를 50회 저질렀다.", 1, 0, 0, "once"},
        {24, "용솨님! T0T", "1회 하트가 0이 되었다.", 2, 0, 0, "once"},
        {30, "티끌 모아 태산", "1000000냥을 모았다.", 1, 0, 0, "once"},
    };
    for (const Row& r : rows) {
        const QuestData& q = t[r.index];
        EXPECT_EQ(q.name, r.name) << r.index;
        EXPECT_EQ(q.info, r.info) << r.index;
        EXPECT_EQ(q.rewardAwa, r.awa) << r.index;
        EXPECT_EQ(q.rewardGold, r.gold) << r.index;
        EXPECT_EQ(q.rewardDia, r.dia) << r.index;
        EXPECT_EQ(q.type, r.type) << r.index;
    }
    int diamonds = 0;
    for (const QuestData& q : t) {
        EXPECT_EQ(q.rewardGold, 0);
        diamonds += q.rewardDia;
    }
    EXPECT_EQ(diamonds, 5);
}
