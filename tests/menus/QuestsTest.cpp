// The quest panel through its buttons: the fourteen rows, every group with its thresholds, the
// chains to their end, the level quests' two steps, and the list rebuilt from saved records.
#include "menus/MenusScene.h"

#include "state/Counter.h"

#include <limits>

using menustest::MenusScene;

namespace {

// `row` is a place in the list, not a quest's index. The two agree up to row 10; from there a
// whole chain shares one row, so row 11 starts at quest 18.
plat::SceneObject* questRow(MenusScene& s, int row) { return s.sm().questPanel.content->child(static_cast<size_t>(row)); }

ScrollList& questList(MenusScene& s) { return *s.find("QuestPopup/QuestScroll")->getComponent<ScrollList>(); }

// Opens the panel (if closed), scrolls the row into view and presses its button.
void claim(MenusScene& s, int row) {
    // The menu button toggles, so pressing it with the panel already up would close it. A claim
    // leaves the panel open, and only one that had to open it adds a second click to the journal.
    if (!MenusScene::shown(s.sm().panels.quest.get())) s.tap("QuestButton");
    // The tap lands on the button's place on the screen, so the row has to be in view first.
    s.scrollTo(questList(s), row);
    s.tap(questRow(s, row)->child("Button"));
}

std::string info(plat::SceneObject* row) { return MenusScene::text(row->child("Info")->child(size_t{0})); }
std::string reward(plat::SceneObject* row) { return MenusScene::text(row->child("Button")); }
// Both signs are needed: the mark shows and the button no longer takes presses.
bool cleared(plat::SceneObject* row) {
    return MenusScene::shown(row->child("Clear")) && !row->child("Button")->getComponent<plat::Button>()->interactable;
}

}  // namespace

TEST(Quests, NewPlayerRowsAndContentHeight) {
    MenusScene s("quests_new");
    s.start();
    // The rows are read without opening the panel: starting the scene has already built them.
    ASSERT_EQ(s.sm().questPanel.content->childCount(), 14u);
    const char* names[] = {"용사님! 도와죠요", "익숙한 모양의 캔", "밀어서 해제다냥", "별모양캔 첨보냥", "두다다다 캔까죠냥",
                           "넘딱딱해 캔까죠냥", "기본은 단단히", "캔 좀 밀어본 용사", "반짝반짝 작은 별", "게이지는 거들 뿐",
                           "이정도야 얼마든지", "아주 사소한 실수", "용솨님! T0T", "이제 시작이야"};
    for (int r = 0; r < 14; ++r) EXPECT_EQ(MenusScene::text(questRow(s, r)->child("NameText")), names[r]) << r;
    // Each part of the label ends in a space, the last one too, and a reward of nothing is left
    // out, as the diamonds are in row 12.
    EXPECT_EQ(reward(questRow(s, 0)), "보상\n인지도+3 다이아+1 ");
    EXPECT_EQ(reward(questRow(s, 12)), "보상\n인지도+2 ");
    EXPECT_EQ(info(questRow(s, 13)), "5000냥을 모았다.");
    EXPECT_FLOAT_EQ(s.quests().questContent->size().y, 3390.f);
    EXPECT_FALSE(MenusScene::shown(s.sm().panels.quest.get())) << "the scene keeps the quest panel hidden";
}

// A chain is a run of quests sharing one row. `first` is the index of its opening quest, in the
// quest table and in the saved list alike, and thresholds[k] belongs to quest first + k. `counter`
// is a function so that the record's address is taken at the moment of use, after each scene has
// set up its records.
struct ChainCase {
    const char* what;
    int row;
    int first;
    std::vector<int> thresholds;
    int* (*counter)();
};

TEST(Quests, EveryChainToItsEndAtItsThresholds) {
    const ChainCase chains[] = {
        {"cans", 10, 10, {10, 100, 500, 1000, 2000, 5000, 10000, 50000}, [] { return &MenusScene::player().totalCan; }},
        {"misses", 11, 18, {1, 10, 50, 100, 500, 2000}, [] { return &MenusScene::player().failCan; }},
        {"game overs", 12, 24, {1, 10, 100, 1000}, [] { return &MenusScene::player().brokenheart; }},
        {"gold held", 13, 28, {5000, 100000, 1000000}, [] { return &MenusScene::player().Gold; }},
    };
    for (const ChainCase& c : chains) {
        SCOPED_TRACE(c.what);
        // A name for each chain keeps its files apart and lets the restart below find them again.
        MenusScene s(std::string("quests_chain_") + std::to_string(c.row));
        s.start();
        // Opened ahead of the loop: if the first claim had to open the panel, its click would
        // break the check for silence.
        s.tap("QuestButton");
        const auto& table = s.quests().questDataList;
        for (size_t step = 0; step < c.thresholds.size(); ++step) {
            SCOPED_TRACE(step);
            const QuestData& quest = table[static_cast<size_t>(c.first) + step];
            plat::SceneObject* row = questRow(s, c.row);
            EXPECT_EQ(MenusScene::text(row->child("NameText")), quest.name);
            EXPECT_EQ(reward(row), QuestManager::rewardLabel(quest));

            *c.counter() = c.thresholds[step] - 1;
            // Fame goes back to zero at every step, so the payout can be compared with the quest's
            // reward directly. Diamonds are left to add up and are compared with their count
            // before the claim.
            MenusScene::player().awareness = 0;
            s.journal();
            claim(s, c.row);
            EXPECT_EQ(MenusScene::player().awareness, 0) << "one below the threshold pays nothing";
            EXPECT_TRUE(s.journal().empty()) << "and stays silent";

            *c.counter() = c.thresholds[step];
            const int dia = MenusScene::player().Dia;
            claim(s, c.row);
            EXPECT_EQ(MenusScene::player().awareness, quest.rewardAwa);
            EXPECT_EQ(MenusScene::player().Dia, dia + quest.rewardDia);
            EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 1u);
            // Progress for the whole chain is kept in its first entry, as the number of quests
            // paid so far: 1 after the first, 8 at the end of the cans chain.
            EXPECT_EQ(s.quests().questList[static_cast<size_t>(c.first)].step, static_cast<int>(step) + 1);
        }
        // For the cans, 10 + 8 - 1 = 17, right before the misses' first quest at 18.
        const int last = c.first + static_cast<int>(c.thresholds.size()) - 1;
        plat::SceneObject* row = questRow(s, c.row);
        EXPECT_TRUE(s.quests().questList[static_cast<size_t>(c.first)].clear);
        EXPECT_TRUE(cleared(row));
        EXPECT_EQ(MenusScene::text(row->child("NameText")), table[static_cast<size_t>(last)].name);
        for (int other = c.first + 1; other <= last; ++other)
            EXPECT_EQ(s.quests().questList[static_cast<size_t>(other)], Quest{}) << "members after the first never change";

        s.backend.runFrames(1);   // the per-frame save
        // A copy, so that the checks after the restart do not depend on the first scene's table.
        const QuestData lastQuest = table[static_cast<size_t>(last)];

        // The next start of the game shows the finished chain on its last quest.
        MenusScene again(std::string("quests_chain_") + std::to_string(c.row), MenusScene::Restart{});
        again.start();
        row = questRow(again, c.row);
        EXPECT_TRUE(cleared(row));
        EXPECT_EQ(MenusScene::text(row->child("NameText")), lastQuest.name);
        EXPECT_EQ(reward(row), QuestManager::rewardLabel(lastQuest));
    }
}

// Rows 10, 11 and 13 are the other chains; a claim on row 12 must leave them on their first
// quests.
TEST(Quests, GameOverChainAdvancesOnlyItsOwnRow) {
    MenusScene s("quests_gameover");
    s.start();
    MenusScene::player().brokenheart = 1;
    claim(s, 12);
    EXPECT_EQ(MenusScene::player().awareness, 2);
    EXPECT_EQ(MenusScene::text(questRow(s, 12)->child("NameText")), "서투른 용사님");
    EXPECT_EQ(MenusScene::text(questRow(s, 10)->child("NameText")), "이정도야 얼마든지");
    EXPECT_EQ(MenusScene::text(questRow(s, 11)->child("NameText")), "아주 사소한 실수");
    EXPECT_EQ(MenusScene::text(questRow(s, 13)->child("NameText")), "이제 시작이야");
    MenusScene::player().brokenheart = 9;
    claim(s, 12);
    EXPECT_EQ(MenusScene::player().awareness, 2) << "the next threshold is 10";
}

TEST(Quests, LevelQuestTwoSteps) {
    MenusScene s("quests_level");
    s.start();
    // Level 7 lies between the two steps' levels, 5 and 10, so the first claim pays and the second
    // is refused. Row 6 goes with can 0, row 7 with can 1 and row 9 with can 3.
    MenusScene::cans()[0].curLevel = 7;
    s.journal();
    claim(s, 6);
    // The same row object is checked again after the later claims, as a claim rewrites the row in
    // place.
    plat::SceneObject* row = questRow(s, 6);
    EXPECT_EQ(MenusScene::player().awareness, 1);
    EXPECT_EQ(info(row), "1번 캔 강화레벨10 달성");
    EXPECT_EQ(reward(row), "보상\n인지도+1 냥+500");
    claim(s, 6);
    EXPECT_EQ(MenusScene::player().awareness, 1) << "level 7 is not level 10";
    // The three are the press that opened the panel, the paid first step and the refused second. A
    // refused level quest clicks, while a refused chain quest stays silent.
    EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 3u) << "every press clicks (two opened the panel? no)";

    const int gold = MenusScene::player().Gold;
    MenusScene::cans()[0].curLevel = 10;
    claim(s, 6);
    EXPECT_EQ(MenusScene::player().awareness, 2);
    EXPECT_EQ(MenusScene::player().Gold, gold + 500);
    EXPECT_TRUE(cleared(row));
    // Two paid steps finish a level quest, and the clear flag is set along with the second.
    EXPECT_EQ(s.quests().questList[6].step, 2);
    EXPECT_TRUE(s.quests().questList[6].clear);

    // Below level 5 the first step is refused.
    MenusScene::cans()[1].curLevel = 4;
    claim(s, 7);
    EXPECT_EQ(MenusScene::player().awareness, 2);
    EXPECT_EQ(s.quests().questList[7].step, 0);
}

TEST(Quests, RebuiltFromSavedStepsWithTheSecondStepOffered) {
    {
        // The inner block ends this scene before the next one starts over the same files.
        MenusScene first("quests_rebuild");
        first.start();
        // Sets the steps straight in the saved list, with no claims made, so the restarted rows
        // can only have learned of them from the files.
        for (int r = 6; r <= 9; ++r) first.quests().questList[static_cast<size_t>(r)].step = 1;
        first.backend.runFrames(1);
    }
    MenusScene s("quests_rebuild", MenusScene::Restart{});
    s.start();
    EXPECT_EQ(reward(questRow(s, 6)), "보상\n인지도+1 냥+500");
    EXPECT_EQ(reward(questRow(s, 7)), "보상\n인지도+1 냥+500");
    // The texts are compared exactly: rows 8 and 9 have two spaces before the gold, rows 6 and 7
    // have one.
    EXPECT_EQ(reward(questRow(s, 8)), "보상\n인지도+1  냥+500");
    EXPECT_EQ(reward(questRow(s, 9)), "보상\n인지도+1  냥+500");
    EXPECT_EQ(info(questRow(s, 9)), "4번 캔 강화레벨10 달성");
    MenusScene::cans()[3].curLevel = 10;
    claim(s, 9);
    EXPECT_TRUE(cleared(questRow(s, 9)));
}

TEST(Quests, OnceQuestsNeedTheTutorialRewardOrTheCanType) {
    MenusScene s("quests_once");
    // The scene's constructor makes a returning player, so the flag has to be turned off before
    // the start.
    MenusScene::player().tutorial = false;
    s.start();
    s.journal();
    claim(s, 0);
    EXPECT_EQ(MenusScene::player().awareness, 0);
    EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 2u) << "the panel's click and the refused claim's";
    MenusScene::player().tutorial = true;
    claim(s, 0);
    // Quest 0 pays 3 fame and a diamond, and the two can quests below pay 1 fame each, which takes
    // the total from 3 to 4 and then 5.
    EXPECT_EQ(MenusScene::player().awareness, 3);
    EXPECT_EQ(MenusScene::player().Dia, 1);
    EXPECT_TRUE(cleared(questRow(s, 0)));

    claim(s, 1);   // touch is open from the start
    EXPECT_EQ(MenusScene::player().awareness, 4);
    claim(s, 3);   // drag is locked
    EXPECT_EQ(MenusScene::player().awareness, 4);
    EXPECT_FALSE(cleared(questRow(s, 3)));
    // Row 3 depends on the can at index 2, so opening that one is enough for the refused claim to
    // go through.
    MenusScene::cans()[2].openFlag = true;
    claim(s, 3);
    EXPECT_EQ(MenusScene::player().awareness, 5);
    EXPECT_TRUE(s.quests().questList[3].clear);
}

TEST(Quests, DamagedChainStepShowsFirstQuestAndTakesNoClaim) {
    {
        MenusScene first("quests_damaged");
        first.start();
        // The chain has only eight quests, so a step of 40 points far beyond its end.
        first.quests().questList[10].step = 40;
        first.backend.runFrames(1);
    }
    MenusScene s("quests_damaged", MenusScene::Restart{});
    s.start();
    plat::SceneObject* row = questRow(s, 10);
    EXPECT_EQ(MenusScene::text(row->child("NameText")), "이정도야 얼마든지");
    // More than the chain's highest threshold, 50000, so a refusal can only come from the damaged
    // step and not from too few cans.
    MenusScene::player().totalCan = 1000000;
    claim(s, 10);
    EXPECT_EQ(MenusScene::player().awareness, 0);
    // The bad step is left as it was read, neither reset nor counted up.
    EXPECT_EQ(s.quests().questList[10].step, 40);
}

// Quest rewards add to fame without the cap a serving keeps (2000000), up to the largest int:
// the files then hold only values the save tool would have let one set.
TEST(Quests, AFameRewardAboveTheServingsCapIsSavedAsTheSaveToolTakesIt) {
    // The first value ends at 2000002, just over the serving's cap. The second is one short of the
    // largest int, so adding 2 has to stop at that limit and not wrap round to a negative number.
    for (const int before : {2000000, std::numeric_limits<int>::max() - 1}) {
        SCOPED_TRACE(before);
        MenusScene s("quests_fame_" + std::to_string(before));
        s.start();
        MenusScene::player().awareness = before;
        MenusScene::player().brokenheart = 1;
        claim(s, 12);   // the first game-over quest: 2 fame
        EXPECT_EQ(MenusScene::player().awareness, counter::saturatingSum(before, 2));
        s.backend.runFrames(1);   // the per-frame save
        EXPECT_EQ(s.savetoolRefusal(), "");
    }
}
