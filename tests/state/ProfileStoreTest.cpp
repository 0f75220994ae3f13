// The profile store: class-level records, the singleton rule, start-up, loading and saving.
#include <gtest/gtest.h>

#include "state/CatRoster.h"
#include "state/SampleGraphs.h"
#include "state/StoreFixture.h"
#include "state/Utf8.h"

using test::golden;
using test::readBytes;
using test::StoreWorld;
using test::writeBytes;

// Most tests here build a StoreWorld on a directory of their own, call start(), and compare the
// live records behind the static PlayerData getters with expected values or with the bytes on
// disk. Save files that a test seeds have to be written before start(), because loading happens
// during it. The records are reached without an instance, so state can outlive a single world, and
// the test that needs a blank slate resets it first. The roster test needs no world at all and
// checks the built cat table directly.
TEST(ProfileStore, FirstStartWritesTheDefaults) {
    StoreWorld w(test::freshDir("profile-first"));
    w.start();
    EXPECT_EQ(readBytes(w.path(state::kPlayerFile)), golden("playerInfo.dat"));
    EXPECT_EQ(readBytes(w.path(state::kOptionFile)), golden("optionInfo.dat"));
    EXPECT_EQ(readBytes(w.path(state::kCatsFile)), golden("catsInfo.dat"));
    auto cats = state::decodeCats(readBytes(w.path(state::kCatsFile)));
    ASSERT_TRUE(cats) << cats.error;
    // Loading no file leaves twenty identical records, and the same twenty are what the start-up
    // save puts on disk.
    EXPECT_EQ(*cats.value, std::vector<Cats>(20, Cats{0, 1, 2000, false}));
    EXPECT_EQ(w.world.time().targetFrameRate(), 60);
    ASSERT_EQ(PlayerData::getCatData().size(), 20u);
    ASSERT_EQ(PlayerData::getCats().size(), 20u);
    // A cat's number equals its position, which lets code index the list by cat number.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(PlayerData::getCatData()[k].getNo(), k);
}

TEST(ProfileStore, EveryFieldComesBackAfterARestart) {
    // Both worlds use this one directory. The inner scope ends the first world before the second
    // opens, so the two never run together.
    const std::string dir = test::freshDir("profile-restart");
    {
        StoreWorld w(dir);
        w.start();
        Player& p = PlayerData::getPlayer();
        const Player varied = samples::variedPlayer();
        // The arguments are positional and many share a type, so swapping two would still compile.
        // The totals go in here because they are read through getters rather than as plain fields.
        p.Load(varied.Gold, varied.Dia, varied.getTotalGold(), varied.getTotalDia(), varied.Life,
               varied.maxLife, varied.exp, varied.awareness, varied.achRate, varied.resetGameFlag,
               varied.stage, varied.catNum, varied.maxCatNum, varied.curCan, varied.totalCan,
               varied.bestCan, varied.newPlayer, varied.failCan, varied.brokenheart,
               varied.tablecloth, varied.curMap, varied.curDay, varied.tutorial, varied.coupon);
        PlayerData::getOption() = samples::variedOption();
        PlayerData::getCats() = samples::variedCats();
        // The records were changed in memory after start-up, so they need an explicit save to
        // reach the files.
        PlayerData::instance->Save();
    }
    StoreWorld w(dir);
    // Loading has to fill the existing object in place. If it swapped in a new one, this reference
    // would no longer show the loaded values.
    const Player& before = PlayerData::getPlayer();   // held across the start-up
    w.start();
    EXPECT_EQ(&before, &PlayerData::getPlayer());
    EXPECT_EQ(before, samples::variedPlayer());
    EXPECT_EQ(before.getTotalGold(), 987654);
    EXPECT_EQ(before.getTotalDia(), 321);
    EXPECT_TRUE(before.coupon[0] && before.coupon[1] && before.coupon[2]);
    EXPECT_EQ(PlayerData::getOption(), samples::variedOption());
    EXPECT_EQ(PlayerData::getCats(), samples::variedCats());
    // The start-up save wrote back what it loaded, byte for byte.
    EXPECT_EQ(readBytes(w.path(state::kPlayerFile)), golden("varied-playerInfo.dat"));
}

TEST(ProfileStore, GettersWorkBeforeAnyStoreExists) {
    // Clears what earlier tests in the same process may have left, so the values below are true
    // defaults.
    PlayerData::resetStorage();
    EXPECT_FALSE(PlayerData::instance);
    EXPECT_EQ(PlayerData::getPlayer().Life, 5);
    EXPECT_EQ(PlayerData::getPlayer().curMap, 1);
    EXPECT_EQ(PlayerData::getPlayer().coupon.size(), 3u);
    EXPECT_FLOAT_EQ(PlayerData::getOption().bgmVol, 0.5f);
    EXPECT_TRUE(PlayerData::getCatData().empty());
}

TEST(ProfileStore, ALaterCopyDestroysItself) {
    StoreWorld w(test::freshDir("profile-singleton"));
    w.start();
    PlayerData* first = PlayerData::instance.get();
    ASSERT_NE(first, nullptr);
    // Moved away from 60 so that the last check can tell the rate was set again during the scene
    // load, not merely left alone.
    w.world.time().setTargetFrameRate(30);
    w.world.loadSceneNow("Later");
    w.backend.runFrames(2);
    EXPECT_EQ(PlayerData::instance.get(), first);
    EXPECT_EQ(ItemData::instance->object().name(), "ItemData");
    // Shows that the later scene's content really arrived. Without it, a load that did nothing
    // would also leave a single store.
    EXPECT_NE(w.world.find("Marker"), nullptr);
    int stores = 0;
    w.world.forEachObject([&](plat::SceneObject& o) {
        if (o.getComponent<PlayerData>()) ++stores;
    });
    EXPECT_EQ(stores, 1);
    // The list sizes must stay as they were. A second copy that appended its own records would
    // turn 20 into 40.
    EXPECT_EQ(PlayerData::getCatData().size(), 20u);
    EXPECT_EQ(PlayerData::getCats().size(), 20u);
    EXPECT_EQ(ItemData::getCanData().size(), 5u);
    EXPECT_EQ(QuestManager::instance->questList.size(), 31u);
    EXPECT_EQ(w.world.time().targetFrameRate(), 60);
}

namespace {

// The label names both the test directory and the failure message, and the count is how many cats
// the seeded file holds.
struct ListCase {
    const char* what;
    size_t saved;
};

}  // namespace

TEST(ProfileStore, CatListsOfAnyLengthLoadByPosition) {
    for (ListCase c : {ListCase{"shorter", 5}, ListCase{"longer", 25}, ListCase{"empty", 0}}) {
        const std::string dir = test::freshDir(std::string("profile-cats-") + c.what);
        std::vector<Cats> saved(c.saved);
        // Values start at 100 so that a loaded record can't be mistaken for a default, whose exp
        // is 0.
        for (size_t i = 0; i < c.saved; ++i) saved[i].exp = static_cast<int>(100 + i);
        writeBytes(dir + state::kCatsFile, state::encodeCats(saved));
        StoreWorld w(dir);
        w.start();
        const auto& cats = PlayerData::getCats();
        ASSERT_EQ(cats.size(), 20u) << c.what;
        // With 5 saved, cats 0 to 4 get 100 to 104 and the other fifteen stay at 0. With 25 saved,
        // entries 20 to 24 are dropped. With none saved, all twenty are defaults.
        for (size_t i = 0; i < 20; ++i)
            EXPECT_EQ(cats[i].exp, i < c.saved ? static_cast<int>(100 + i) : 0) << c.what << i;
        // A list of another length is normal input, so it must load without a log line naming the
        // file.
        EXPECT_EQ(w.logCount("catsInfo"), 0u) << c.what;
    }
}

TEST(ProfileStore, ShortCouponListsArePaddedWithFalse) {
    struct Case {
        const char* what;
        state::FlagList saved;
        std::vector<bool> loaded;
    };
    // Three is a minimum, not a fixed size: one saved flag grows to three, while five stay five.
    const Case cases[] = {
        {"one redeemed entry", state::FlagList({true}, 4, 1), {true, false, false}},
        {"empty", state::FlagList(), {false, false, false}},
        {"five entries", state::FlagList({true, false, true, true, false}, 8, 5),
         {true, false, true, true, false}},
    };
    for (const Case& c : cases) {
        const std::string dir = test::freshDir("profile-coupon");
        Player p;
        p.coupon = c.saved;
        writeBytes(dir + state::kPlayerFile, state::encodePlayer(p));
        StoreWorld w(dir);
        w.start();
        // Only the flag values are compared, not the other numbers the list was built with.
        EXPECT_EQ(PlayerData::getPlayer().coupon.flags(), c.loaded) << c.what;
    }
}

TEST(CatRoster, MatchesTheTableAndHasFifteenLinesPerCat) {
    const auto roster = state::buildCatRoster();
    ASSERT_EQ(roster.size(), 20u);
    const int feet[20] = {3, 1, 2, 0, 0, 3, 0, 0, 1, 0, 7, 8, 6, 5, 9, 1, 0, 10, 4, 4};
    const char* names[20] = {"도담이", "콩자반", "코코",   "나비",   "금귤",   "믹스라떼", "파노랑",
                             "샐쭉이", "나팽귄", "블로썸", "빼미",   "햅쌀",   "하르방",   "바사노바",
                             "자리",   "쿠키",   "카푸",   "토스티", "나쮸르쮸르", "조약돌"};
    const char* nicknames[20] = {"어린 호기심", "작은 점", "초코칩 쿠키", "요리사 모자", "귤색 뺨",
                                 "호랑이 무늬", "흰구름", "부사", "팽귄", "벚꽃 눈썹",
                                 "낮부엉이", "갈대 꼬리", "지압판", "강가 돌멩이", "유화",
                                 "초코칩 쿠키 반죽", "작은 눈사람", "고소미", "퉁퉁이", "흐린 달"};
    for (int k = 0; k < 20; ++k) {
        const CatData& c = roster[k];
        EXPECT_EQ(c.getNo(), k);
        EXPECT_EQ(c.getName(), names[k]);
        EXPECT_EQ(c.getNickname(), nicknames[k]) << k;
        EXPECT_EQ(c.footNum, feet[k]) << k;
        EXPECT_EQ(c.impLevel, (std::vector<int>{0, 800, 1600}));
        int narration = 0;
        // Three tiers of exactly five lines make the fifteen per cat.
        for (const auto* tier : {&c.logLv1, &c.logLv2, &c.logLv3}) {
            ASSERT_EQ(tier->size(), 5u) << k;
            for (const std::string& line : *tier) {
                EXPECT_FALSE(line.empty()) << k;
                EXPECT_TRUE(state::isValidUtf8(line)) << k;
                // A line opening with a parenthesis is an action rather than speech and must close
                // with one. Each cat needs at least one.
                if (line.front() == '(') {
                    EXPECT_EQ(line.back(), ')') << line;
                    ++narration;
                }
            }
        }
        EXPECT_GT(narration, 0) << "cat " << k << " never acts, only speaks";
    }
    EXPECT_EQ(roster[1].getNickname(), "작은 점");
    EXPECT_EQ(roster[15].getNickname(), "초코칩 쿠키 반죽");
    EXPECT_EQ(roster[0].logLv1, (std::vector<std::string>{
                                    "와! 이렇게 맛있는 음식이 있다니!", "캔을 어떻게 따는 거야?",
                                    "그냥 구경만 해도 돼?",
                                    "이렇게 단단한 거 여는 방법 어떻게 알았어?",
                                    "(졸린지 입을 쩌억 벌리며 하품을 한다.)"}));
}
