// One serving of each can type, from the deal to the next cat, won and lost by gesture.
#include "scenarios/PlayScene.h"

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "platform/Squash.h"

using playtest::PlayScene;
using playtest::contains;

TEST(PlayServing, TouchCanWonPaysItsLevelAndSendsTheCatOut) {
    PlayScene s("touch_won");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), MainGameControl::touch);
    EXPECT_EQ(s.text(s.manager().catNumText), "0/3");

    s.tapTag("CanRing");
    const auto sounds = s.journal();
    EXPECT_TRUE(contains(sounds, "UIcan_touch2"));
    EXPECT_TRUE(contains(sounds, "UIcan_open"));
    EXPECT_TRUE(contains(sounds, "seCat_Meow"));
    EXPECT_TRUE(contains(sounds, "UIget_coin"));
    EXPECT_EQ(PlayScene::player().Gold, 9);   // touch at level 1
    EXPECT_EQ(PlayScene::player().totalCan, 1);
    EXPECT_EQ(PlayScene::player().curCan, 1);
    EXPECT_EQ(s.control().servedCan(), 0);
    EXPECT_TRUE(s.control().servingWon());

    // 3.5 s later the served cat has gone and the next serving is dealt.
    EXPECT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1; }, 4.0));
    EXPECT_TRUE(s.waitForServing());
    EXPECT_EQ(s.text(s.manager().catNumText), "1/3");
    EXPECT_EQ(PlayScene::player().catNum, 1);
}

namespace {

// Only one can type may be dealt from now on (the stores have started, the first deal is later).
void onlyType(int type) {
    auto& cans = PlayScene::cans();
    for (size_t i = 0; i < cans.size(); ++i) cans[i].openFlag = static_cast<int>(i) + 1 == type;
}

struct ServingCase {
    const char* name;
    int type;
    int level;
    int pay;   // the can type's payout at that level
};


}  // namespace

class PlayServingWon : public ::testing::TestWithParam<ServingCase> {};

TEST_P(PlayServingWon, PaysTheLevelsPayoutAndCountsTheCan) {
    const ServingCase& c = GetParam();
    PlayScene s(std::string("won_") + c.name);
    s.start();
    onlyType(c.type);
    PlayScene::cans()[c.type - 1].curLevel = c.level;
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), c.type);
    if (c.type == MainGameControl::pinata) s.backend.runSeconds(0.6);   // the bar shows after 1 s

    s.playWinningGesture(c.type);
    EXPECT_TRUE(s.control().servingWon()) << c.name;
    EXPECT_EQ(PlayScene::player().Gold, c.pay) << c.name;
    EXPECT_EQ(PlayScene::player().totalCan, 1);
    EXPECT_EQ(PlayScene::player().curCan, 1);
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_FALSE(s.visible(s.control().progressBar));
    // The opened can shows; the guides are gone.
    plat::SceneObject* display = s.control().canDisplays()[c.type - 1];
    EXPECT_TRUE(display->child("OpenCan")->activeInHierarchy());
    EXPECT_FALSE(display->child("TouchUI")->activeSelf());

    EXPECT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1; }, 4.0));
    EXPECT_EQ(s.guests().catNumbers().size(), 2u);   // stage 1: three cats, one served
}

INSTANTIATE_TEST_SUITE_P(EachCanType, PlayServingWon,
                         ::testing::Values(ServingCase{"touch", 1, 1, 9}, ServingCase{"touch10", 1, 10, 67},
                                           ServingCase{"slice", 2, 2, 15}, ServingCase{"drag", 3, 1, 14},
                                           ServingCase{"gauge", 4, 3, 48}, ServingCase{"pinata", 5, 10, 145}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct LossCase {
    const char* name;
    int type;
    void (*gesture)(PlayScene&);
};

class PlayServingLost : public ::testing::TestWithParam<LossCase> {};

TEST_P(PlayServingLost, CostsAHeartAndMakesTheCatAngry) {
    const LossCase& c = GetParam();
    PlayScene s(std::string("lost_") + c.name);
    s.start();
    onlyType(c.type);
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), c.type);

    c.gesture(s);
    const auto sounds = s.journal();
    EXPECT_TRUE(contains(sounds, "UIcan_fail"));
    EXPECT_TRUE(contains(sounds, "seCat_Angry"));
    EXPECT_EQ(PlayScene::player().Life, 4);
    EXPECT_EQ(s.text(s.control().topBar.lifeText), "♥ 4 / 5");
    EXPECT_EQ(PlayScene::player().failCan, 1);
    EXPECT_EQ(PlayScene::player().Gold, 0);
    EXPECT_EQ(PlayScene::player().totalCan, 0);
    EXPECT_TRUE(s.visible(s.control().outcomePictures.failure));
    EXPECT_EQ(s.control().servedCan(), 0);

    // The cat leaves at 2.5 s, the next serving comes at 4 s.
    EXPECT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1; }, 4.5));
    EXPECT_FALSE(s.visible(s.control().outcomePictures.failure));
}

// The failure picture stays up through both waits of a lost serving (2.5 s, then 1.5 s while the
// can and the cat go) and goes with the last one.
TEST(PlayServing, ALostServingsPictureGoesAfterFourSeconds) {
    PlayScene s("lost_timing");
    s.start();
    onlyType(MainGameControl::slice);
    ASSERT_TRUE(s.waitForServing());
    s.pressTag("CanRing");
    s.moveTo({0.f, -5.f});
    ASSERT_EQ(s.control().servedCan(), MainGameControl::slice);
    s.backend.release();
    s.backend.runFrames(1);
    ASSERT_EQ(s.control().servedCan(), 0) << "the slice missed its end point: lost";
    const double lostAt = s.world.time().time();
    ASSERT_TRUE(s.visible(s.control().outcomePictures.failure));
    s.backend.runSeconds(3.9);
    EXPECT_TRUE(s.visible(s.control().outcomePictures.failure));
    ASSERT_TRUE(s.runUntil([&] { return !s.visible(s.control().outcomePictures.failure); }, 1.0));
    EXPECT_NEAR(s.world.time().time() - lostAt, 4.0, 2.5 / 60.0);
}

// The slice answers the finger as it goes: the ring slides along the lid under it (only along,
// and no further than from its start to the end point), so halfway along the lid the ring is
// halfway too; a slide let go short of the end loses the can and the ring glides back to the
// start. The ring's own tap area stays at the start, so the end point is still found under the
// finger when the ring has followed it there.
TEST(PlayServing, TheSliceRingFollowsTheFingerAndGoesBackWhenTheSlideIsAbandoned) {
    PlayScene s("slice_follows");
    s.start();
    onlyType(MainGameControl::slice);
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), MainGameControl::slice);
    plat::SceneObject* ring = s.control().sliceParts.ring.get();
    ASSERT_NE(ring, nullptr);
    const plat::Vec2 rest = ring->worldPosition();
    const plat::Vec2 from = s.tagCenter("CanRing"), to = s.tagCenter("SliceEndPoint");
    const float length = to.x - from.x;
    ASSERT_GT(length, 1.f);

    s.pressTag("CanRing");
    struct Point {
        const char* where;
        plat::Vec2 finger;
        float along;   // expected shift of the ring, as a share of the lid
    };
    const Point points[] = {
        {"a quarter along", {from.x + 0.25f * length, from.y}, 0.25f},
        {"halfway", {from.x + 0.5f * length, from.y}, 0.5f},
        {"halfway, above the lid", {from.x + 0.5f * length, from.y + 1.5f}, 0.5f},
        {"back before the start", {from.x - 1.f, from.y}, 0.f},
        {"past the end", {to.x + 2.f, to.y}, 1.f},
        {"three quarters along", {from.x + 0.75f * length, from.y}, 0.75f},
    };
    for (const Point& p : points) {
        s.moveTo(p.finger);
        const plat::Vec2 at = ring->worldPosition();
        EXPECT_NEAR(at.x - rest.x, p.along * length, 0.02f) << p.where;
        EXPECT_FLOAT_EQ(at.y, rest.y) << p.where;
        EXPECT_NEAR(s.tagCenter("CanRing").x, from.x, 1e-4f) << p.where << ": the ring's tap area stays put";
    }
    s.release();   // three quarters along: abandoned
    EXPECT_EQ(PlayScene::player().Life, 4);
    EXPECT_TRUE(s.visible(s.control().outcomePictures.failure));
    EXPECT_GT(ring->worldPosition().x - rest.x, 0.1f * length) << "the ring glides back, it does not jump";
    s.backend.runSeconds(0.2);
    EXPECT_NEAR(ring->worldPosition().x, rest.x, 1e-4f);

    // The next slice serving starts with the ring at the start, and a slide carried to the end
    // point wins with the ring at the end.
    ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1; }, 4.5));
    ASSERT_TRUE(s.waitForServing());
    EXPECT_NEAR(ring->worldPosition().x, rest.x, 1e-4f);
    s.pressTag("CanRing");
    s.moveTo({from.x + 0.5f * length, from.y});
    s.moveTag("SliceEndPoint");
    EXPECT_NEAR(ring->worldPosition().x - rest.x, length, 0.02f);
    s.release();
    EXPECT_TRUE(s.control().servingWon());
}

// The pinata: the taps it takes are drawn from 20 to 40; its bar and countdown show 1 s after the
// can is set up, the countdown reads the whole seconds left of 7, and the serving is lost when it
// reaches 1, 7 s after the set-up.
TEST(PlayServing, PinataTapsDrawnFromTwentyToForty) {
    std::set<int> taps;
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        PlayScene s("pinata_taps_" + std::to_string(seed), seed);
        s.start();
        onlyType(MainGameControl::pinata);
        ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() == MainGameControl::pinata; }, 10.0));
        const float most = s.bar().maxValue();
        EXPECT_EQ(most, std::floor(most));
        EXPECT_GE(most, 20.f);
        EXPECT_LE(most, 40.f);
        taps.insert(static_cast<int>(most));
    }
    // A hundred draws reach both ends of the range.
    EXPECT_EQ(*taps.begin(), 20);
    EXPECT_EQ(*taps.rbegin(), 40);
}

TEST(PlayServing, PinataCountdownShowsAfterASecondAndEndsAtSeven) {
    PlayScene s("pinata_countdown");
    s.start();
    onlyType(MainGameControl::pinata);
    ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() == MainGameControl::pinata; }, 10.0));
    const double setUp = s.world.time().time();
    auto elapsed = [&] { return s.world.time().time() - setUp; };
    plat::SceneObject* timer = &s.control().pinataTimeText->object();
    EXPECT_EQ(s.text(s.control().pinataTimeText), "7");
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_FALSE(s.visible(s.control().progressBar));

    s.backend.runSeconds(0.9);
    EXPECT_FALSE(timer->activeSelf()) << elapsed();
    EXPECT_FALSE(s.visible(s.control().progressBar));
    ASSERT_TRUE(s.runUntil([&] { return timer->activeSelf(); }, 0.2));
    EXPECT_NEAR(elapsed(), 1.0, 1.5 / 60.0);
    EXPECT_TRUE(s.visible(s.control().progressBar));
    EXPECT_EQ(s.text(s.control().pinataTimeText), "6");

    // Half-way through a second, the whole seconds left: 7 - (elapsed - 1).
    for (const auto& [at, shown] : {std::pair{3.5, "4"}, std::pair{5.5, "2"}, std::pair{6.5, "1"}}) {
        s.backend.runSeconds(at - elapsed());
        EXPECT_EQ(s.text(s.control().pinataTimeText), shown) << elapsed();
        EXPECT_EQ(s.control().servedCan(), MainGameControl::pinata) << elapsed();
    }
    ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() == 0; }, 1.0));
    EXPECT_NEAR(elapsed(), 7.0, 1.5 / 60.0);
    EXPECT_EQ(PlayScene::player().failCan, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EachLosingGesture, PlayServingLost,
    ::testing::Values(
        // Slice: started on the ring, passed the end point, let go past it.
        LossCase{"slice_past_end", 2,
                 [](PlayScene& s) {
                     s.pressTag("CanRing");
                     s.moveTag("SliceEndPoint");
                     s.moveTo(s.tagCenter("SliceEndPoint") + plat::Vec2{2.f, 0.f});
                     s.release();
                 }},
        // Drag: points 1, 2, 4 register only 1 and 2; letting go loses.
        LossCase{"drag_out_of_order", 3,
                 [](PlayScene& s) {
                     s.pressTag("DragPoint1");
                     s.moveTag("DragPoint2");
                     s.moveTag("DragPoint4");
                     EXPECT_TRUE(s.control().dragPointPassed(0));
                     EXPECT_TRUE(s.control().dragPointPassed(1));
                     EXPECT_FALSE(s.control().dragPointPassed(3));
                     s.release();
                     for (size_t i = 0; i < MainGameControl::kDragPoints; ++i) EXPECT_FALSE(s.control().dragPointPassed(i)) << i;
                 }},
        // Pinata: too few taps, the countdown passes 1 s.
        LossCase{"pinata_time_up", 5,
                 [](PlayScene& s) {
                     s.tapTag("PinataBound");
                     ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() == 0; }, 7.0));
                     EXPECT_LE(s.control().pinataSecondsLeft(), 1.f);
                 }}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(PlayServing, GesturesThatMissDoNothing) {
    PlayScene s("misses");
    s.start();
    onlyType(MainGameControl::slice);
    ASSERT_TRUE(s.waitForServing());

    // Slice: a press beside the ring, a slide to the end point and a release there do nothing...
    s.backend.pressWorld(s.tagCenter("CanRing") + plat::Vec2{0.f, -2.2f});
    s.backend.runFrames(1);
    s.moveTag("SliceEndPoint");
    EXPECT_FALSE(s.control().sliceParts.marks->child(size_t{2})->activeSelf())
        << "the end mark lights only for a slice begun on the ring";
    s.release();
    EXPECT_EQ(s.control().servedCan(), MainGameControl::slice);
    EXPECT_FALSE(s.control().sliceStarted());
    // ...and a fresh press on the ring starts a new attempt that wins.
    s.pressTag("CanRing");
    EXPECT_TRUE(s.control().sliceStarted());
    EXPECT_TRUE(s.control().sliceParts.marks->child(size_t{0})->activeSelf());
    s.moveTag("SliceEndPoint");
    EXPECT_TRUE(s.control().sliceParts.marks->child(size_t{2})->activeSelf());
    s.release();
    EXPECT_TRUE(s.control().servingWon());
    EXPECT_EQ(PlayScene::player().Gold, 11);
}

TEST(PlayServing, DragTouchedWithoutPointOneAndGaugeTappedBesideDoNotCount) {
    PlayScene s("drag_gauge_misses");
    s.start();
    onlyType(MainGameControl::drag);
    ASSERT_TRUE(s.waitForServing());
    s.pressTag("DragCanLid");
    EXPECT_TRUE(contains(s.journal(), "UIcan_drag"));
    s.moveTag("DragPoint3");   // out of order: ignored
    s.release();
    EXPECT_EQ(s.control().servedCan(), MainGameControl::drag);
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_TRUE(contains(s.journal(), "stopUISound"));
    s.playWinningGesture(MainGameControl::drag);
    EXPECT_TRUE(s.control().servingWon());

    ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1; }, 4.0));
    onlyType(MainGameControl::gauge);
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), MainGameControl::gauge);
    for (int i = 0; i < 9; ++i) s.tapTag("CanBody");
    s.backend.tapWorld({0.f, 6.f});   // nowhere near the can
    s.backend.runFrames(2);
    EXPECT_EQ(s.bar().value(), 9.f);
    int shown = 0;
    for (size_t i = 0; i < s.control().gaugeParts.cracksHolder->childCount(); ++i)
        shown += s.control().gaugeParts.cracksHolder->child(i)->activeSelf();
    EXPECT_EQ(shown, 9);
    EXPECT_FALSE(s.control().servingWon());
    s.tapTag("CanBody");
    EXPECT_TRUE(s.control().servingWon());
}

TEST(PlayServing, GuidesFollowTheOption) {
    for (bool guide : {true, false}) {
        PlayScene s(guide ? "guide_on" : "guide_off");
        PlayerData::getOption().uiGuide = guide;
        s.start();
        ASSERT_TRUE(s.waitForServing());
        for (plat::SceneObject* d : s.control().canDisplays())
            EXPECT_EQ(d->child("TouchUI")->activeSelf(), guide);
    }
}

// The can's appearing animation ends as the lead-in does: a press while the can still grows or
// fades in is dropped, the first press on the frame it stands whole opens it.
TEST(PlayServing, TheCanLooksReadyJustWhenPressesCount) {
    // Frames from the deal until the can holder stands at full size and alpha.
    int readyAfter = -1;
    {
        PlayScene s("lead_in_look");
        s.start();
        ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() != 0 && s.control().playRunning(); }, 10.0));
        plat::SceneObject* holder = s.control().cans.holder.get();
        ASSERT_NE(holder, nullptr);
        for (int f = 0; f < 120 && readyAfter < 0; ++f) {
            if (holder->alpha() >= 1.f && holder->localScale().x == 1.f) readyAfter = f;
            else s.backend.runFrames(1);
        }
        ASSERT_GT(readyAfter, 0);
        EXPECT_NEAR(readyAfter / 60.0, MainGameControl::kLeadInSeconds, 1.5 / 60.0);
    }
    for (const int pressAt : {readyAfter - 1, readyAfter}) {
        SCOPED_TRACE(pressAt);
        PlayScene s("lead_in_press_" + std::to_string(pressAt));
        s.start();
        ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() != 0 && s.control().playRunning(); }, 10.0));
        ASSERT_EQ(s.control().servedCan(), MainGameControl::touch);
        s.backend.runFrames(pressAt - 1);
        s.tapTag("CanRing");   // pressed on frame pressAt
        const bool opened = contains(s.journal(), "UIcan_open");
        EXPECT_EQ(opened, pressAt == readyAfter);
    }
}

// Each gauge and pinata hit is answered on its frame: the can squashes and the bar's fill rises.
TEST(PlayServing, GaugeAndPinataHitsSquashTheCanAndPushTheBar) {
    for (const int type : {static_cast<int>(MainGameControl::gauge), static_cast<int>(MainGameControl::pinata)}) {
        SCOPED_TRACE(type);
        PlayScene s("hit_answer_" + std::to_string(type));
        s.start();
        onlyType(type);
        ASSERT_TRUE(s.runUntil([&] { return s.control().servedCan() == type && s.control().playRunning(); }, 20.0));
        s.backend.runSeconds(0.55);
        plat::Bar* bar = s.control().bar();
        ASSERT_NE(bar, nullptr);
        const float before = bar->shownNormalizedValue();
        s.backend.pressWorld(s.tagCenter(type == MainGameControl::gauge ? "CanBody" : "PinataBound"));
        s.backend.runFrames(1);
        EXPECT_TRUE(s.control().gaugeParts.squash->squashing());
        s.backend.release();
        s.backend.runSeconds(0.3);
        EXPECT_GT(bar->shownNormalizedValue(), before);
        EXPECT_FALSE(s.control().gaugeParts.squash->squashing());
    }
}

// Every counter a serving or a game over raises, already at the top of its range: none wraps, and
// the files hold only values the save tool would have let one set.
TEST(PlayServing, CountersAtTheirTopStayThereThroughAWinTwoLossesAndTheGameOver) {
    constexpr int kTop = std::numeric_limits<int>::max();
    PlayScene s("counters_at_top");
    Player& p = PlayScene::player();
    p.Gold = p.curCan = p.totalCan = p.bestCan = p.failCan = p.brokenheart = kTop;
    p.awareness = 2000000;
    p.Life = 2;
    s.start();
    for (Cats& cat : PlayerData::getCats()) cat.exp = 2000;
    onlyType(MainGameControl::slice);
    ASSERT_TRUE(s.waitForServing());
    s.playWinningGesture(MainGameControl::slice);
    ASSERT_TRUE(s.control().servingWon());
    // The won can's fame and friendship stop at their caps.
    EXPECT_EQ(p.awareness, 2000000);
    for (const Cats& cat : PlayerData::getCats()) EXPECT_EQ(cat.exp, 2000);
    for (int lost = 0; lost < 2; ++lost) {
        ASSERT_TRUE(s.runUntil([&] { return s.manager().curCatNum == lost + 1; }, 4.5));
        ASSERT_TRUE(s.waitForServing());
        s.pressTag("CanRing");   // and let go beside the end point
        s.release();
    }
    ASSERT_TRUE(s.runUntil([&] { return s.gameOverShown(); }, 3.0));

    for (const int* counter : {&p.Gold, &p.curCan, &p.totalCan, &p.bestCan, &p.failCan, &p.brokenheart})
        EXPECT_EQ(*counter, kTop);
    s.backend.runFrames(1);   // the per-frame save
    EXPECT_EQ(s.savetoolRefusal(), "");
}
