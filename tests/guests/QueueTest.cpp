// The queue of guest cats on the real "GameScene": bringing a stage's cats in, sending served
// cats out, the refill and the gap closing, reactions, friendship, awareness and the restart.
#include "guests/GuestsScene.h"
#include "guests/GuestWalk.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "state/SaveCodec.h"

using gueststest::PlayScene;
using namespace gueststest;

namespace {

struct ArrivalCase {
    const char* name;
    int curCat;
    int totalCatNum;
    int cats;   // brought in
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class GuestArrivals : public ::testing::TestWithParam<ArrivalCase> {};

}  // namespace

TEST_P(GuestArrivals, BringsTheCatsStillToComeUpToFiveIntoTheirSlots) {
    const ArrivalCase& c = GetParam();
    PlayScene s(std::string("arrivals_") + c.name);
    s.start();
    holdStageFlow(s);
    GuestCatControl& g = s.guests();

    bringGuests(s, c.curCat, c.totalCatNum);
    if (c.cats == 0) {
        // Nothing to bring: settled at once, and the sequence ends one frame later.
        EXPECT_TRUE(g.queueSettled());
        EXPECT_EQ(s.manager().runningSequenceCount(), 1u);
        s.backend.runFrames(1);
        EXPECT_EQ(s.manager().runningSequenceCount(), 0u);
        EXPECT_TRUE(queue(s).empty());
        return;
    }
    EXPECT_FALSE(g.queueSettled());
    EXPECT_EQ(queue(s).size(), 1u);   // the first cat comes in the frame the stage starts

    // One cat every 0.3 s; settled 0.3 s after the last one, which is then still walking.
    ASSERT_TRUE(settle(s));
    ASSERT_EQ(queue(s).size(), static_cast<size_t>(c.cats));
    plat::SceneObject* last = queue(s).back();
    EXPECT_GT(last->localPosition().x, GuestCatControl::slotX(c.cats - 1) + 1.f);

    s.backend.runSeconds(2.0);
    const auto cats = queue(s);
    ASSERT_EQ(cats.size(), static_cast<size_t>(c.cats));
    ASSERT_EQ(g.catNumbers().size(), cats.size());
    for (int k = 0; k < c.cats; ++k) {
        EXPECT_TRUE(inSlot(cats[k], k)) << "cat " << k << " at " << cats[k]->localPosition().x;
        EXPECT_TRUE(cats[k]->activeInHierarchy());
        EXPECT_EQ(cats[k]->localScale(), (plat::Vec2{1.f, 1.f}));
        EXPECT_EQ(cats[k]->child(0)->drawingOrder(), 3);
        EXPECT_EQ(cats[k]->child(1)->drawingOrder(), 4);
        // A cat is a copy of the template of its number.
        EXPECT_EQ(cats[k]->name(), g.catTemplates()[g.catNumbers()[k]]->name());
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, GuestArrivals,
                         ::testing::Values(ArrivalCase{"first_of_three", 0, 3, 3},
                                           ArrivalCase{"first_of_seven", 0, 7, 5},
                                           ArrivalCase{"resume_five_of_seven", 5, 7, 2},
                                           ArrivalCase{"all_served", 7, 7, 0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(GuestQueue, AStageOfSevenServedOneAtATimeBringsEachCatInExactlyOnce) {
    PlayScene s("seven_one_by_one");
    s.start();
    holdStageFlow(s);
    GuestCatControl& g = s.guests();
    Player& p = PlayScene::player();
    p.maxCatNum = 7;
    p.catNum = 0;

    bringGuests(s, 0, 7);
    ASSERT_TRUE(settle(s));
    s.backend.runSeconds(2.0);

    // Queue length after each serving: refilled from the cats not yet shown, never past five.
    const size_t expected[] = {5, 5, 4, 3, 2, 1, 0};
    int entered = 5;
    for (int served = 0; served < 7; ++served) {
        const std::vector<int> before = g.catNumbers();
        // The stage flow counts the served cat when its serving is settled, before it walks out.
        p.catNum = served + 1;
        sendOut(s, 1);
        EXPECT_FALSE(g.queueSettled());
        ASSERT_TRUE(settle(s)) << "serving " << served;

        const auto cats = queue(s);
        ASSERT_EQ(cats.size(), expected[served]) << "after serving " << served;
        ASSERT_EQ(g.catNumbers().size(), cats.size());
        // The front cat left; the others moved up in order.
        for (size_t k = 0; k + 1 < before.size() && k < g.catNumbers().size(); ++k)
            EXPECT_EQ(g.catNumbers()[k], before[k + 1]);
        entered += static_cast<int>(g.catNumbers().size()) - static_cast<int>(before.size()) + 1;
        for (size_t k = 0; k < cats.size(); ++k) EXPECT_TRUE(inSlot(cats[k], static_cast<int>(k)));
    }
    EXPECT_EQ(entered, 7);
}

TEST(GuestQueue, SendingOutMoreCatsThanQueuedEmptiesTheQueueAndSettles) {
    PlayScene s("more_than_queued");
    s.start();
    holdStageFlow(s);
    PlayScene::player().maxCatNum = 7;
    PlayScene::player().catNum = 5;
    bringGuests(s, 5, 7);
    ASSERT_TRUE(settle(s));

    PlayScene::player().catNum = 10;   // a treat for five, settled before they walk out
    sendOut(s, 5);
    ASSERT_TRUE(settle(s));
    EXPECT_TRUE(queue(s).empty());
    EXPECT_TRUE(s.guests().catNumbers().empty());
}

TEST(GuestQueue, TheRefillNeverGrowsTheQueuePastFive) {
    PlayScene s("refill_cap");
    s.start();
    holdStageFlow(s);
    PlayScene::player().maxCatNum = 21;   // many cats still to come
    PlayScene::player().catNum = 0;
    bringGuests(s, 0, 21);
    ASSERT_TRUE(settle(s));

    sendOut(s, 1);
    ASSERT_TRUE(settle(s));
    EXPECT_EQ(queue(s).size(), 5u);
    sendOut(s, 3);
    ASSERT_TRUE(settle(s));
    EXPECT_EQ(queue(s).size(), 5u);
    EXPECT_EQ(s.guests().catNumbers().size(), 5u);
}

TEST(GuestQueue, ASixthCatWaitsAtTheEntryPoint) {
    PlayScene s("sixth_waits");
    s.start();
    holdStageFlow(s);
    bringGuests(s, 0, 5);
    ASSERT_TRUE(settle(s));
    s.backend.runSeconds(2.0);

    plat::SceneObject* extra = s.world.instantiate(s.guests().catTemplates()[3], s.guests().queueParent);
    s.manager().startSequence(s.guests().settingPosition(5, extra->ref()));
    EXPECT_EQ(extra->localPosition(), (plat::Vec2{GuestCatControl::kEntryX, -55.f}));
    EXPECT_EQ(s.manager().runningSequenceCount(), 0u);
}

TEST(GuestQueue, RestartEmptiesTheQueueAndANewStageFillsItAgain) {
    PlayScene s("restart_queue");
    s.start();
    holdStageFlow(s);
    bringGuests(s, 0, 7);
    ASSERT_TRUE(settle(s));

    s.guests().resetGame();
    EXPECT_TRUE(s.guests().catNumbers().empty());
    s.backend.runFrames(1);
    EXPECT_TRUE(queue(s).empty());

    bringGuests(s, 0, 3);
    ASSERT_TRUE(settle(s));
    EXPECT_EQ(queue(s).size(), 3u);
    EXPECT_EQ(s.guests().catNumbers().size(), 3u);
}

TEST(GuestQueue, EveryTemplateIsACatOfTheRosterWithBothRigs) {
    PlayScene s("templates");
    s.start();
    const GuestCatControl& g = s.guests();
    ASSERT_EQ(g.catTemplates().size(), 20u);
    for (size_t k = 0; k < g.catTemplates().size(); ++k) {
        plat::SceneObject* t = g.catTemplates()[k].get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t, g.catTemplateHolder->child(k));
        ASSERT_EQ(t->childCount(), 2u);
        EXPECT_EQ(t->child(1)->name(), "Emotion");
        auto* cat = t->child(0)->getComponent<plat::SkeletonAnimation>();
        ASSERT_NE(cat, nullptr);
        ASSERT_NE(cat->skeleton(), nullptr);
        EXPECT_EQ(cat->skin, (k < 10 ? "cat0" : "cat") + std::to_string(k));
        for (const char* name : {"idle", "happy", "angry", "sad00", "sad01", "curiosity00", "curiosity01",
                                 "eat00-00", "eat00-01", "eat01-00", "eat01-01", "eat02-00", "eat02-01"})
            EXPECT_NE(cat->skeleton()->animation(name), nullptr) << name;
        auto* emotion = t->child(1)->getComponent<plat::SkeletonAnimation>();
        ASSERT_NE(emotion, nullptr);
        ASSERT_NE(emotion->skeleton(), nullptr);
        for (const char* name : {"happy", "curiosity01", "angry"})
            EXPECT_NE(emotion->skeleton()->animation(name), nullptr) << name;
    }
    // The templates themselves are never on screen.
    EXPECT_FALSE(g.catTemplateHolder->activeInHierarchy());
}

// --- reactions

namespace {

struct ReactionCase {
    const char* name;
    const char* now;      // set at once on the cat ("" when the current one plays on)
    const char* queued;   // queued after it
    bool overlay;         // the emotion overlay shows and plays the same name
};

void PrintTo(const ReactionCase& c, std::ostream* os) { *os << c.name; }

class GuestReactions : public ::testing::TestWithParam<ReactionCase> {};

}  // namespace

TEST_P(GuestReactions, PlayOnTheFrontCatsOnlyWithTheOverlayForEmotions) {
    const ReactionCase& c = GetParam();
    PlayScene s(std::string("reaction_") + c.name);
    s.start();
    holdStageFlow(s);
    bringGuests(s, 0, 3);
    ASSERT_TRUE(settle(s));
    const auto cats = queue(s);
    ASSERT_EQ(cats.size(), 3u);

    s.guests().playGuestAnimation(2, c.name, true, 0.f);
    for (int k = 0; k < 2; ++k) {
        plat::AnimationState& a = body(cats[k]);
        EXPECT_EQ(a.currentAnimation(), *c.now ? c.now : "idle");
        ASSERT_EQ(a.queuedCount(), 1u);
        EXPECT_EQ(overlay(cats[k])->activeSelf(), c.overlay);
        if (c.overlay) {
            EXPECT_EQ(overlayRig(cats[k]).currentAnimation(), c.name);
        }
    }
    // The third cat is left alone.
    EXPECT_EQ(body(cats[2]).currentAnimation(), "idle");
    EXPECT_EQ(body(cats[2]).queuedCount(), 0u);

    // The queued part follows (after the lead-in, or after idle's play-through).
    s.backend.runSeconds(3.1);
    EXPECT_EQ(body(cats[0]).currentAnimation(), c.queued);
}

INSTANTIATE_TEST_SUITE_P(Names, GuestReactions,
                         ::testing::Values(ReactionCase{"happy", "", "happy", true},
                                           ReactionCase{"angry", "", "angry", true},
                                           ReactionCase{"idle", "", "idle", false},
                                           ReactionCase{"sad", "sad00", "sad01", false},
                                           ReactionCase{"curiosity01", "curiosity00", "curiosity01", true},
                                           ReactionCase{"eat00", "eat00-00", "eat00-01", false},
                                           ReactionCase{"eat01", "eat01-00", "eat01-01", false},
                                           ReactionCase{"eat02", "eat02-00", "eat02-01", false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(GuestQueue, HappyShowsTheOverlayAndAFollowingIdleHidesIt) {
    PlayScene s("happy_then_idle");
    s.start();
    holdStageFlow(s);
    bringGuests(s, 0, 1);
    ASSERT_TRUE(settle(s));
    plat::SceneObject* cat = queue(s).front();

    s.guests().playGuestAnimation(1, "happy", true, 0.f);
    EXPECT_TRUE(overlay(cat)->activeInHierarchy());
    s.guests().playGuestAnimation(1, "idle", true, 0.f);
    EXPECT_FALSE(overlay(cat)->activeSelf());
    // More cats asked for than queued: only the one there reacts, nothing breaks.
    s.guests().playGuestAnimation(5, "angry", true, 0.f);
    EXPECT_TRUE(overlay(cat)->activeSelf());
}

// --- friendship and awareness

namespace {

struct FriendshipCase {
    const char* name;
    std::vector<int> queue;       // catNumber, front first
    std::vector<int> startExp;    // of cats 0, 1, 2 ...
    int exp, num;
    std::vector<int> endExp;
};

void PrintTo(const FriendshipCase& c, std::ostream* os) { *os << c.name; }

class GuestFriendship : public ::testing::TestWithParam<FriendshipCase> {};

}  // namespace

TEST_P(GuestFriendship, AddsToTheFrontCatsWithinZeroTo2000AndSumsTheProfile) {
    const FriendshipCase& c = GetParam();
    PlayScene s(std::string("friendship_") + c.name);
    s.start();
    holdStageFlow(s);
    auto& cats = PlayerData::getCats();
    for (size_t i = 0; i < c.startExp.size(); ++i) cats[i].exp = c.startExp[i];
    cats[19].exp = 7;   // a cat not in the queue still counts in the total
    ASSERT_TRUE(bringTheseCats(s, c.queue));

    std::filesystem::remove(s.world.app().dataPath("/catsInfo.dat"));
    s.guests().addCatExp(c.exp, c.num);

    int total = 7;
    for (size_t i = 0; i < c.endExp.size(); ++i) {
        EXPECT_EQ(cats[i].exp, c.endExp[i]) << "cat " << i;
        total += c.endExp[i];
    }
    EXPECT_EQ(PlayScene::player().exp, total);
    EXPECT_EQ(cats[0].level, 1);
    EXPECT_EQ(cats[0].maxExp, 2000);
    EXPECT_TRUE(std::filesystem::exists(s.world.app().dataPath("/catsInfo.dat")));   // saved at once
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuestFriendship,
    ::testing::Values(FriendshipCase{"front_cat", {1, 2}, {0, 10, 20}, 2, 1, {0, 12, 20}},
                      FriendshipCase{"up_to_2000", {0}, {1999}, 2, 1, {2000}},
                      FriendshipCase{"down_to_0", {2, 1}, {0, 3, 1}, -5, 2, {0, 0, 0}},
                      FriendshipCase{"same_cat_twice", {1, 2, 1}, {0, 100, 0}, 1, 3, {0, 102, 1}},
                      FriendshipCase{"more_than_queued", {0, 2}, {5, 5, 5}, 1, 5, {6, 5, 6}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(GuestQueue, AwarenessStaysWithinZeroAndTwoMillion) {
    struct Case { int start, change, end; };
    const Case cases[] = {{0, -1, 0}, {2000000, 1, 2000000}, {10, 1, 11}, {10, -1, 9}};
    PlayScene s("awareness");
    s.start();
    holdStageFlow(s);
    for (const Case& c : cases) {
        PlayScene::player().awareness = c.start;
        s.guests().changeAwareness(c.change);
        EXPECT_EQ(PlayScene::player().awareness, c.end) << c.start << " " << c.change;
        // Saved at once: the file holds the new value.
        std::ifstream file(s.world.app().dataPath("/playerInfo.dat"), std::ios::binary);
        const state::Bytes saved{std::istreambuf_iterator<char>(file), {}};
        const auto decoded = state::decodePlayer(saved);
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(decoded.value->awareness, c.end) << c.start << " " << c.change;
    }
}

// Cats walk while they move along the queue and stand idle in their slots; a reaction the game
// plays meanwhile ends the walk, and the game's own track never shows it.
TEST(GuestQueue, CatsWalkWhileTheyMoveAndStandWhenTheyArrive) {
    PlayScene s("walk_cycle");
    s.start();
    holdStageFlow(s);
    bringGuests(s, 0, 3);
    s.backend.runFrames(6);
    auto cats = queue(s);   // the first cats on their way in (they come 0.3 s apart)
    ASSERT_FALSE(cats.empty());
    int walking = 0;
    for (plat::SceneObject* c : cats) {
        walking += body(c).currentAnimation(GuestWalk::kWalkTrack) == "walk";
        EXPECT_EQ(body(c).currentAnimation(GuestWalk::kGameTrack), "idle");
    }
    EXPECT_GT(walking, 0) << "no cat walks on its way in";

    // A reaction while walking: the walk gives way at once.
    plat::SceneObject* walker = nullptr;
    for (plat::SceneObject* c : cats)
        if (body(c).currentAnimation(GuestWalk::kWalkTrack) == "walk") walker = c;
    ASSERT_NE(walker, nullptr);
    body(walker).setAnimation(GuestWalk::kGameTrack, "happy", true);
    s.backend.runFrames(1);
    EXPECT_EQ(body(walker).currentAnimation(GuestWalk::kWalkTrack), "");
    body(walker).setAnimation(GuestWalk::kGameTrack, "idle", true);

    ASSERT_TRUE(settle(s));
    s.backend.runSeconds(3.0);
    for (plat::SceneObject* c : queue(s)) EXPECT_EQ(body(c).currentAnimation(GuestWalk::kWalkTrack), "") << c->name();
}
