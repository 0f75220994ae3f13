// The cat's paw on the real "GameScene": the approach left alone (descent, hover, wiggle, theft),
// the toy during the hover and during the wiggle, and the paw variant of each cat.
#include "guests/GuestsScene.h"

#include <cmath>

using gueststest::PlayScene;
using playtest::contains;
using namespace gueststest;

namespace {

// Index of `name` in the journal, or -1.
int indexOf(const std::vector<std::string>& v, const std::string& name) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == name) return static_cast<int>(i);
    return -1;
}

// Runs until the paw of the serving has come down over the counter; false if it did not.
bool waitForPawOverCounter(PlayScene& s) { return s.runUntil([&] { return pawY(s) < 2.f; }, 12.0); }

bool waitForWiggle(PlayScene& s) {
    return waitForPawOverCounter(s) && s.runUntil([&] { return s.guests().pawOut(); }, 2.0);
}

}  // namespace

TEST(GuestPaw, LeftAloneItComesDownHoversWigglesAndWithdrawsAsTheCatTakesTheCan) {
    PlayScene s("paw_alone");
    s.start();
    ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() != 0; }, 10.0));
    const double approachStart = s.world.time().time();
    ASSERT_FALSE(s.guests().catNumbers().empty());
    EXPECT_EQ(pawY(s), 15.f);
    plat::SceneObject* front = queue(s).front();
    s.journal();

    // A whole number of seconds from 5 to 10 before it moves.
    ASSERT_TRUE(s.runUntil([&] { return pawY(s) < 15.f; }, 11.0));
    const double pause = s.world.time().time() - approachStart;
    EXPECT_NEAR(pause, std::round(pause), 1.5 / 60.0);
    EXPECT_GE(std::round(pause), 5.0);
    EXPECT_LE(std::round(pause), 10.0);
    const auto sounds = s.journal();
    ASSERT_GE(indexOf(sounds, "bgmCat_Hudle"), 0);
    EXPECT_LT(indexOf(sounds, "secat_voice2"), indexOf(sounds, "pausebgmIdle"));
    EXPECT_LT(indexOf(sounds, "pausebgmIdle"), indexOf(sounds, "bgmCat_Hudle"));
    EXPECT_EQ(body(front).currentAnimation(), "curiosity00");
    EXPECT_TRUE(overlay(front)->activeSelf());

    // One unit a frame down to the counter, then a second's hover before the wiggle.
    ASSERT_TRUE(waitForPawOverCounter(s));
    EXPECT_FLOAT_EQ(pawY(s), 1.f);
    const double overCounter = s.world.time().time();
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 2.0));
    EXPECT_NEAR(s.world.time().time() - overCounter, 1.0, 1.5 / 60.0);
    const double wiggleStart = s.world.time().time();

    // The wiggle keeps the paw about the counter for three seconds.
    float lowest = 99.f, highest = -99.f;
    while (s.guests().pawOut() && s.world.time().time() - wiggleStart < 4.0) {
        s.backend.runFrames(1);
        lowest = std::min(lowest, pawY(s));
        highest = std::max(highest, pawY(s));
    }
    EXPECT_NEAR(s.world.time().time() - wiggleStart, 3.0, 1.5 / 60.0);
    EXPECT_GE(lowest, -2.f);
    EXPECT_LE(highest, 4.f);

    // Time up: the paw withdraws, the cat takes the can and goes back to idle.
    EXPECT_TRUE(s.guests().pawWithdrawing());
    EXPECT_TRUE(s.control().canStolen());
    EXPECT_EQ(PlayScene::player().Life, 4);
    const auto after = s.journal();
    EXPECT_TRUE(contains(after, "stopUISound2"));
    EXPECT_TRUE(contains(after, "unpausebgmIdle"));
    ASSERT_TRUE(s.runUntil([&] { return pawY(s) > 14.f; }, 1.0));
    EXPECT_TRUE(paw(s)->child(0)->activeSelf());
}

namespace {

struct ToyCase {
    const char* name;
    int toys;
    bool duringWiggle;   // otherwise during the hover before it
    int left;            // toys after the press
    bool stillOn;        // the toy button stays interactable
};

void PrintTo(const ToyCase& c, std::ostream* os) { *os << c.name; }

class GuestToy : public ::testing::TestWithParam<ToyCase> {};

}  // namespace

TEST_P(GuestToy, WorksOnlyWhileThePawWiggles) {
    const ToyCase& c = GetParam();
    PlayScene s(std::string("toy_") + c.name);
    s.start();
    // Bought in the store after the scene start: the store switches the button on.
    item("catToy").possession = c.toys;
    button(s, "ItemButton").interactable = true;
    ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() != 0; }, 10.0));

    ASSERT_TRUE(c.duringWiggle ? waitForWiggle(s) : waitForPawOverCounter(s));
    plat::SceneObject* front = queue(s).front();
    s.journal();
    const std::string textBefore = buttonText(s, "ItemButton");
    s.click("ItemButton");

    EXPECT_EQ(item("catToy").possession, c.left);
    EXPECT_EQ(buttonText(s, "ItemButton"), c.duringWiggle ? std::to_string(c.left) : textBefore);
    EXPECT_EQ(button(s, "ItemButton").interactable, c.stillOn);
    EXPECT_EQ(contains(s.journal(), "UIcat_toy"), c.duringWiggle);

    // Long after the wiggle would have ended.
    s.backend.runSeconds(4.5);
    if (c.duringWiggle) {
        EXPECT_FALSE(s.control().canStolen());
        EXPECT_EQ(PlayScene::player().Life, 5);
        EXPECT_NE(s.control().servedCan(), 0);   // the serving goes on
        EXPECT_GT(pawY(s), 14.f);
        EXPECT_EQ(body(front).currentAnimation(), "idle");
    } else {
        EXPECT_TRUE(s.control().canStolen());
        EXPECT_EQ(PlayScene::player().Life, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, GuestToy,
                         ::testing::Values(ToyCase{"last_toy_in_wiggle", 1, true, 0, false},
                                           ToyCase{"one_of_three_in_wiggle", 3, true, 2, true},
                                           ToyCase{"during_hover", 1, false, 1, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(GuestPaw, EachCatReachesWithTheVariantOfItsFootNumber) {
    PlayScene s("paw_variants");
    s.start();
    holdStageFlow(s);
    plat::SceneObject* p = paw(s);
    ASSERT_GE(p->childCount(), 11u);
    ASSERT_EQ(p->getComponent<plat::Collider>() != nullptr, true);
    EXPECT_EQ(p->tag(), "CatFoot");

    const auto& roster = PlayerData::getCatData();
    for (int cat = 0; cat < 20; ++cat) {
        s.guests().resetGame();   // the queue empties
        ASSERT_TRUE(bringTheseCats(s, {cat})) << "cat " << cat;
        s.guests().startPawApproach();
        const int variant = roster[cat].footNum;
        if (cat == 18 || cat == 19) {
            EXPECT_EQ(variant, 4);
        }
        for (size_t k = 0; k < p->childCount(); ++k)
            EXPECT_EQ(p->child(k)->activeSelf(), static_cast<int>(k) == variant) << "cat " << cat << " child " << k;
        EXPECT_TRUE(p->child(variant)->child(0)->activeSelf());
        s.guests().stopPawApproach();
    }
}

TEST(GuestPaw, TheHoveringPawCanBeHitWhereThePlayerSeesIt) {
    PlayScene s("paw_hit_area");
    s.start();
    ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() != 0; }, 10.0));
    ASSERT_TRUE(waitForWiggle(s));
    // A tap on the paw's pad is a hit on the paw, within the band the paw check accepts.
    const plat::Vec2 at = s.tagCenter("CatFoot");
    EXPECT_GT(at.y, -8.f);
    EXPECT_LT(at.y, 3.9f);
    const auto hit = s.world.pointQuery(at);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->tag, "CatFoot");
    s.tapTag("CatFoot");
    EXPECT_EQ(PlayScene::player().Life, 4);
    EXPECT_TRUE(s.control().pawHitThisApproach());
    EXPECT_FALSE(s.guests().pawOut());
    EXPECT_TRUE(s.runUntil([&] { return pawY(s) > 14.f; }, 1.0));
}
