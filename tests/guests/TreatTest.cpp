// The three treats on the real "GameScene": each one feeding the front cats and counting them as
// served, one covering more cats than are left, the refusals, and the buttons at scene start.
#include "guests/GuestsScene.h"

using gueststest::PlayScene;
using playtest::contains;
using namespace gueststest;

namespace {

struct TreatCase {
    const char* name;
    const char* button;
    const char* item;
    int cats;             // fed
    const char* eating;   // what the fed cats play first
    size_t queueAfter;    // a stage of 7 with 5 queued: the rest move up, the last two come in
};

void PrintTo(const TreatCase& c, std::ostream* os) { *os << c.name; }

class GuestTreat : public ::testing::TestWithParam<TreatCase> {};

// A returning player at the start of stage 3 (seven cats).
void atStageOfSeven() {
    Player& p = PlayScene::player();
    p.stage = 3;
    p.catNum = 0;
    p.maxCatNum = 7;
}

}  // namespace

TEST_P(GuestTreat, FeedsTheFrontCatsWhoCountAsServedWithoutGold) {
    const TreatCase& c = GetParam();
    PlayScene s(std::string("treat_") + c.name);
    atStageOfSeven();
    s.start();
    item(c.item).possession = 2;
    button(s, c.button).interactable = true;   // as the store does once one is held
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.control().treatWindowOpen());
    ASSERT_TRUE(s.guests().queueSettled());
    const auto cats = queue(s);
    ASSERT_EQ(cats.size(), 5u);
    const std::vector<int> before = s.guests().catNumbers();
    s.journal();

    s.click(c.button);
    EXPECT_TRUE(contains(s.journal(), "secat_voice1"));
    for (size_t k = 0; k < cats.size(); ++k)
        EXPECT_EQ(body(cats[k]).currentAnimation(), static_cast<int>(k) < c.cats ? c.eating : "idle") << k;
    EXPECT_FALSE(s.control().treatWindowOpen());
    EXPECT_FALSE(s.guests().pawOut());
    EXPECT_EQ(item(c.item).possession, 1);
    EXPECT_EQ(buttonText(s, c.button), "1");
    EXPECT_TRUE(button(s, c.button).interactable);

    // Served once the fed cats have left.
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == c.cats; }, 10.0));
    EXPECT_EQ(PlayScene::player().curCan, c.cats);
    EXPECT_EQ(PlayScene::player().Gold, 0);
    EXPECT_EQ(PlayScene::player().totalCan, 0);
    ASSERT_EQ(queue(s).size(), c.queueAfter);
    for (size_t k = 0; k + c.cats < before.size(); ++k) EXPECT_EQ(s.guests().catNumbers()[k], before[k + c.cats]);
}

INSTANTIATE_TEST_SUITE_P(
    Treats, GuestTreat,
    ::testing::Values(TreatCase{"one_cat", "ItemButton2", "GoldChuhr", 1, "eat00-00", 5},
                      TreatCase{"three_cats", "ItemButton3", "GoldChuhr2", 3, "eat01-00", 4},
                      TreatCase{"five_cats", "ItemButtonDiaCh", "GreatChuhr", 5, "eat02-00", 2}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(GuestTreats, ATreatForMoreCatsThanAreLeftFeedsThoseThereAndCountsItsFullSize) {
    PlayScene s("treat_more_than_left");
    Player& p = PlayScene::player();
    p.stage = 1;
    p.catNum = 1;
    p.maxCatNum = 3;
    s.start();
    item("GoldChuhr2").possession = 1;
    button(s, "ItemButton3").interactable = true;
    ASSERT_TRUE(s.waitForServing());
    const auto cats = queue(s);
    ASSERT_EQ(cats.size(), 2u);

    s.click("ItemButton3");
    for (plat::SceneObject* cat : cats) EXPECT_EQ(body(cat).currentAnimation(), "eat01-00");
    // The last one: the button shows 0 and goes off.
    EXPECT_EQ(buttonText(s, "ItemButton3"), "0");
    EXPECT_FALSE(button(s, "ItemButton3").interactable);

    EXPECT_EQ(p.curCan, 3);   // the treat's full size
    // Both cats leave and the stage counts three more served: past its end, so it is over.
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1 + 3; }, 10.0));
    EXPECT_TRUE(queue(s).empty());
    EXPECT_TRUE(s.guests().catNumbers().empty());
}

namespace {

enum class Refusal { LeadIn, QueueMoving };

struct RefusalCase {
    const char* name;
    Refusal why;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class GuestTreatRefused : public ::testing::TestWithParam<RefusalCase> {};

}  // namespace

TEST_P(GuestTreatRefused, SpendsNothingAndChangesNothing) {
    const RefusalCase& c = GetParam();
    PlayScene s(std::string("treat_refused_") + c.name);
    s.start();
    item("GoldChuhr").possession = 1;
    button(s, "ItemButton2").interactable = true;
    if (c.why == Refusal::LeadIn) {
        // The play loop takes treats only after its half-second lead-in.
        ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() != 0; }, 10.0));
        ASSERT_FALSE(s.control().treatWindowOpen());
    } else {
        ASSERT_TRUE(s.waitForServing());
        ASSERT_TRUE(s.control().treatWindowOpen());
        // The front cat sets off to walk out: the queue is moving for the next many frames.
        sendOut(s, 1);
        s.backend.runFrames(1);
        ASSERT_FALSE(s.guests().queueSettled());
    }
    const size_t cats = queue(s).size();
    s.journal();

    s.click("ItemButton2");
    EXPECT_EQ(item("GoldChuhr").possession, 1);
    EXPECT_FALSE(contains(s.journal(), "secat_voice1"));
    EXPECT_EQ(body(queue(s).front()).currentAnimation(), "idle");
    EXPECT_EQ(queue(s).size(), cats);
    EXPECT_EQ(PlayScene::player().curCan, 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, GuestTreatRefused,
                         ::testing::Values(RefusalCase{"lead_in", Refusal::LeadIn},
                                           RefusalCase{"queue_moving", Refusal::QueueMoving}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(GuestTreats, TheSceneStartSwitchesOnTheButtonsOfItemsHeld) {
    struct Case { int toy, gold, gold2; };
    const Case cases[] = {{0, 0, 0}, {1, 0, 3}, {0, 2, 0}};
    for (const Case& c : cases) {
        {
            PlayScene first("treat_buttons_at_start");
            first.start();
            item("catToy").possession = c.toy;
            item("GoldChuhr").possession = c.gold;
            item("GoldChuhr2").possession = c.gold2;
            first.backend.runFrames(1);   // saved by the per-frame save
        }
        PlayScene again("treat_buttons_at_start", 7, true);
        again.start();
        EXPECT_EQ(button(again, "ItemButton").interactable, c.toy > 0);
        EXPECT_EQ(button(again, "ItemButton2").interactable, c.gold > 0);
        EXPECT_EQ(button(again, "ItemButton3").interactable, c.gold2 > 0);
    }
}
