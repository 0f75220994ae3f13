// The answers the play scene draws for the player's actions: the paid can's "+N냥" and its
// coins, the heart that breaks, the pinata's damage stages, the guide hands acting out their
// gestures, the treat's and the toy's flights, and that none of it outlives a held play or a
// scene change.
#include "scenarios/PlayScene.h"

#include "guests/TreatFeedback.h"
#include "play/PinataLook.h"
#include "play/PlayFeedback.h"
#include "platform/Animator.h"
#include "platform/Bump.h"
#include "platform/Flight.h"
#include "platform/Sprite.h"

#include <climits>
#include <cmath>
#include <string>

using playtest::PlayScene;

namespace {

// Types count from 1 and the list from 0, so type 2 opens cans[1] and closes the rest; a type
// outside the list closes them all. The tests call it after start() and before waitForServing(),
// so that the serving they wait for is dealt from the one open type.
void onlyType(int type) {
    auto& cans = PlayScene::cans();
    for (size_t i = 0; i < cans.size(); ++i) cans[i].openFlag = static_cast<int>(i) + 1 == type;
}

plat::SceneObject* payoutText(PlayScene& s) { return s.find("Canvas/Feedback/PayoutFx/PayoutText"); }

// A null object counts as not shown, so an expectation of "not shown" also holds for an object
// that was never found; tests that need the difference assert the pointer first. Alpha plays no
// part: an active object faded to 0 still counts as shown, which is why the heart test reads alpha
// itself.
bool shownNow(const plat::SceneObject* o) { return o && o->activeInHierarchy(); }

// Both points must come from the same space: the flight tests pass world positions, the guide test
// local ones.
float apart(plat::Vec2 a, plat::Vec2 b) { return (a - b).length(); }

// Loses the serving by gesture: a slice started on the ring and let go beside the star.
void loseSlice(PlayScene& s) {
    // The three steps are press, move, release in that order; the release away from the end point
    // is what costs the heart.
    s.pressTag("CanRing");
    s.moveTo({0.f, -9.f});
    s.release();
}

}  // namespace

// Each case plays a whole scene of its own with the purse filled beforehand, taps the touch can
// once, and compares the label with the case table and with what the purse really gained.
TEST(PlayFeedback, PaidCanShowsThePayoutActuallyAddedThenGoes) {
    struct Case {
        const char* what;
        int goldBefore;
        const char* shown;   // nullptr: nothing was added, nothing shows
    };
    // The same can pays 9 each time, but the purse stops at INT_MAX: from INT_MAX - 3 only 3 fit,
    // so the label must say 3, and from INT_MAX nothing fits, so no label may appear.
    const Case cases[] = {
        {"touch at level 1", 0, "+9냥"},
        {"a purse three short of full", INT_MAX - 3, "+3냥"},
        {"a full purse", INT_MAX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index, taken by pointer distance, gives the scenes the names payout_0 to
        // payout_2. This works only because the loop holds c by reference; a copy would not lie
        // inside the array.
        PlayScene s(std::string("payout_") + std::to_string(&c - cases));
        PlayScene::player().Gold = c.goldBefore;
        s.start();
        ASSERT_TRUE(s.waitForServing());
        ASSERT_EQ(s.control().servedCan(), MainGameControl::touch);
        s.tapTag("CanRing");
        plat::SceneObject* text = payoutText(s);
        ASSERT_NE(text, nullptr);
        if (!c.shown) {
            EXPECT_FALSE(shownNow(text));
            continue;
        }
        ASSERT_TRUE(shownNow(text));
        EXPECT_EQ(text->getComponent<plat::Text>()->text, c.shown);
        // Ties the label to the purse and not just to the table: in the second case INT_MAX -
        // (INT_MAX - 3) gives 3. The difference cannot overflow, as no case starts below zero.
        EXPECT_EQ("+" + std::to_string(PlayScene::player().Gold - c.goldBefore) + "냥", c.shown) << "what was added";
        const float startY = text->worldPosition().y;
        s.backend.runSeconds(0.3);
        EXPECT_GT(text->worldPosition().y, startY + 20.f) << "it rises";
        s.backend.runSeconds(0.7);
        EXPECT_FALSE(shownNow(text)) << "gone within a second";
    }
}

// Follows the first coin only, through three moments: well on its way with the pill still, the
// pill bumping, then coin and bump both over.
TEST(PlayFeedback, CoinsFlyToTheGoldPillWhichBumpsAsTheyLand) {
    PlayScene s("coins");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    s.tapTag("CanRing");
    plat::SceneObject* coin = s.find("Canvas/Feedback/Coin0");
    plat::SceneObject* icon = s.find("Canvas/PlayHud/GoldPill/Icon");
    plat::Bump* bump = s.find("Canvas/PlayHud/GoldPill")->getComponent<plat::Bump>();
    ASSERT_TRUE(coin && icon && bump);
    ASSERT_TRUE(shownNow(coin));
    // Measured right after the tap, before any further time runs, so it stands for the whole
    // distance; at 0.35 s less than 60% of it may be left.
    const float before = apart(coin->worldPosition(), icon->worldPosition());
    s.backend.runSeconds(0.35);
    EXPECT_LT(apart(coin->worldPosition(), icon->worldPosition()), before * 0.6f);
    EXPECT_FALSE(bump->bumping()) << "no bump before a coin lands";
    EXPECT_TRUE(s.runUntil([&] { return bump->bumping(); }, 0.5)) << "the pill bumps as the first coin lands";
    EXPECT_TRUE(s.runUntil([&] { return !shownNow(coin) && !bump->bumping(); }, 1.0));
    // Counts landings over the coin's whole flight, so a coin that lands twice or vanishes without
    // landing fails here even though it is hidden by now.
    EXPECT_EQ(coin->getComponent<plat::Flight>()->landings(), 1);
}

TEST(PlayFeedback, LostHeartBreaksOnTheHeartsPill) {
    PlayScene s("heart");
    s.start();
    onlyType(MainGameControl::slice);
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), MainGameControl::slice);
    plat::SceneObject* left = s.find("Canvas/PlayHud/LifePill/HeartBreak/Left");
    plat::SceneObject* right = s.find("Canvas/PlayHud/LifePill/HeartBreak/Right");
    ASSERT_TRUE(left && right);
    EXPECT_FLOAT_EQ(left->alpha(), 0.f) << "nothing shows while no heart is lost";

    loseSlice(s);
    ASSERT_EQ(PlayScene::player().Life, 4);
    EXPECT_EQ(s.text(s.control().topBar.lifeText), "♥ 4 / 5") << "the text stays as the game writes it";
    for (plat::SceneObject* half : {left, right})
        EXPECT_EQ(half->getComponent<plat::Animator>()->currentState(), PlayFeedback::kBreak);
    EXPECT_GT(left->alpha(), 0.5f);
    // The gap is taken as the break begins and compared again 0.45 s later, so the check rests on
    // the halves' movement and not on where the layout puts them.
    const float together = right->localPosition().x - left->localPosition().x;
    s.backend.runSeconds(0.45);
    EXPECT_GT(right->localPosition().x - left->localPosition().x, together + 40.f) << "the halves part";
    s.backend.runSeconds(0.5);
    EXPECT_FLOAT_EQ(left->alpha(), 0.f);
    EXPECT_FLOAT_EQ(right->alpha(), 0.f);
}

TEST(PlayFeedback, PinataStageFollowsItsFill) {
    // Equal shares of the bar: whole, dented, torn open.
    struct Case {
        float value, max;
        size_t stage;
    };
    // With a maximum of 30 and three stages each share is 10 wide: 9.9 is still stage 0, 10 starts
    // stage 1 and 20 starts stage 2. Values past either end stay at the nearest stage (45 gives 2,
    // -1 gives 0), and a maximum of 0 gives stage 0.
    for (const Case& c : {Case{0, 30, 0}, Case{9.9f, 30, 0}, Case{10, 30, 1}, Case{19, 30, 1}, Case{20, 30, 2},
                          Case{30, 30, 2}, Case{45, 30, 2}, Case{-1, 30, 0}, Case{5, 0, 0}})
        EXPECT_EQ(PinataLook::stageFor(c.value, c.max, 3), c.stage) << c.value << " of " << c.max;

    PlayScene s("pinata_look");
    s.start();
    onlyType(MainGameControl::pinata);
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), MainGameControl::pinata);
    plat::Sprite* sprite = s.control().cans.pinata->getComponent<plat::Sprite>();
    EXPECT_EQ(sprite->picture.path, "Images/Can/PinataCan");
    // The bar's maximum is the number of taps that bursts the pinata; the loop stops one short of
    // it, so the can is still being served when its pictures are compared.
    const int taps = static_cast<int>(s.bar().maxValue());
    std::vector<std::string> seen{sprite->picture.path};
    for (int i = 0; i < taps - 1; ++i) {
        s.tapTag("PinataBound");
        // Notes a picture only when it changes, so many taps on one stage leave one entry, while a
        // skipped stage or a return to an earlier picture would alter the list.
        if (seen.back() != sprite->picture.path) seen.push_back(sprite->picture.path);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Images/Can/PinataCan", "Images/Can/PinataCanHit1",
                                              "Images/Can/PinataCanHit2"}));
}

// Samples the hand on every frame for each can type and works out from its position and scale
// where the fingertip is and whether it is pressing, without asking the animation itself.
TEST(PlayFeedback, GuideHandActsOutEachGesture) {
    // Where the fingertip must come down for each gesture (within `near` px), first and, for the
    // two that travel, last; the taps must come down again and again.
    struct Case {
        int type;
        const char* first;
        const char* last;   // nullptr: taps on one place
        float near;
        int presses;        // at least, in 5 s
    };
    const Case cases[] = {
        {MainGameControl::touch, "Ring", nullptr, 12.f, 2},
        {MainGameControl::slice, "SliceCanRing/Ring", "SliceEndPoint", 12.f, 1},
        {MainGameControl::drag, "DragPoint1", "DragPoint10", 12.f, 1},
        {MainGameControl::gauge, "Body", nullptr, 30.f, 4},
        {MainGameControl::pinata, "Bound", nullptr, 110.f, 6},   // here and there on the pinata
    };
    // Offset from the hand's centre to its fingertip at full size. It shrinks with the hand, so at
    // a scale of 0.9 the tip lies at (-9, 75.6) from the centre.
    constexpr plat::Vec2 tipFromCentre{-10.f, 84.f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PlayScene s(std::string("guide_") + std::to_string(c.type));
        s.start();
        onlyType(c.type);
        PlayScene::option().uiGuide = true;
        ASSERT_TRUE(s.waitForServing());
        // The guides are stored from 0 and the types count from 1, hence the minus one.
        plat::SceneObject* guide = s.control().cans.guides[static_cast<size_t>(c.type - 1)].get();
        ASSERT_TRUE(shownNow(guide));
        plat::SceneObject* hand = guide->child("Hand");
        ASSERT_NE(hand, nullptr);
        plat::SceneObject* display = guide->parent();
        // Gives a target's local position, which is compared with the hand's position local to its
        // guide. The two agree only while the guide sits unscaled at the display's origin.
        const auto targetOf = [&](const std::string& p) {
            // The slice ring sits on a holder beside the display, at the same place.
            if (p.rfind("SliceCanRing/", 0) == 0) return s.control().sliceParts.ring->child(p.substr(13))->localPosition();
            return display->child(p)->localPosition();
        };
        int firstAt = -1, lastAt = -1, presses = 0;
        bool down = false;
        // 300 frames at 60 a second are the 5 s that the press counts in the table refer to.
        for (int frame = 0; frame < 300; ++frame) {
            s.backend.runFrames(1);
            const float scale = hand->localScale().x;
            const plat::Vec2 tip = hand->localPosition() + tipFromCentre * scale;
            if (firstAt < 0 && apart(tip, targetOf(c.first)) < c.near) firstAt = frame;
            // The end point is looked for only once the start has been reached, so a hand that
            // passes the end first does not count. If it never arrives, lastAt stays -1 and the
            // comparison with firstAt below fails.
            if (c.last && firstAt >= 0 && lastAt < 0 && apart(tip, targetOf(c.last)) < c.near) lastAt = frame;
            const bool pressed = scale < 0.95f;
            // Counts the moment the hand goes down, not the frames it stays down: scales of 1,
            // 0.9, 0.9, 1, 0.9 make two presses.
            if (pressed && !down) ++presses;
            down = pressed;
        }
        EXPECT_GE(firstAt, 0) << "it comes down on the place the gesture starts";
        EXPECT_GE(presses, c.presses);
        if (c.last) {
            EXPECT_GT(lastAt, firstAt) << "and then travels to where it ends";
        }
    }
}

TEST(PlayFeedback, TreatIconFliesFromItsButtonToTheCatsItFeeds) {
    PlayScene s("treat_flight");
    s.start();
    PlayScene::item("GoldChuhr2").possession = 1;
    s.find("ItemButton3")->getComponent<plat::Button>()->interactable = true;
    ASSERT_TRUE(s.waitForServing());
    s.backend.runSeconds(2.1);   // treats are taken a while after the deal
    ASSERT_TRUE(s.control().treatAccepted());
    plat::SceneObject* icon = s.find("Canvas/TreatFeedback/FlyItemButton3");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(shownNow(icon));
    s.click("ItemButton3");
    ASSERT_EQ(PlayScene::item("GoldChuhr2").possession, 0) << "the treat was given";
    ASSERT_TRUE(shownNow(icon));
    const plat::Vec2 target = icon->getComponent<plat::Flight>()->destination();
    const plat::Vec2 button = s.find("ItemButton3")->worldPosition();
    // The flight must aim at exactly the point TreatFeedback reports for this treat, so the icon
    // and the cats it feeds cannot drift apart unnoticed.
    EXPECT_EQ(target, s.find("Canvas/TreatFeedback")->getComponent<TreatFeedback>()->treatTarget(3));
    EXPECT_LT(target.y, button.y + 600.f);
    EXPECT_GT(target.y, button.y) << "the cats stand above the treat buttons";
    // Taken right after the click, while the icon is still at its start; 0.3 s later less than 70%
    // of the way may remain, and it has 0.6 s more to land.
    const float start = apart(icon->worldPosition(), target);
    s.backend.runSeconds(0.3);
    EXPECT_LT(apart(icon->worldPosition(), target), start * 0.7f);
    EXPECT_TRUE(s.runUntil([&] { return !shownNow(icon); }, 0.6)) << "it lands and goes";
}

TEST(PlayFeedback, ToyWandChasesThePaw) {
    PlayScene s("toy_flight");
    s.start();
    PlayScene::item("catToy").possession = 1;
    s.find("ItemButton")->getComponent<plat::Button>()->interactable = true;
    ASSERT_TRUE(s.waitForServing());
    // The paw comes out in its own time, so the test waits up to 15 s for it; the wand needs a paw
    // to chase before the button is clicked.
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 15.0));
    plat::SceneObject* wand = s.find("Canvas/TreatFeedback/FlyItemButton");
    ASSERT_NE(wand, nullptr);
    s.click("ItemButton");
    ASSERT_EQ(PlayScene::item("catToy").possession, 0);
    ASSERT_TRUE(shownNow(wand));
    plat::Flight* flight = wand->getComponent<plat::Flight>();
    // Read at once after the click, because this goal moves: the second reading 0.3 s later has to
    // be more than 100 higher.
    const float firstY = flight->destination().y;
    s.backend.runSeconds(0.3);
    EXPECT_GT(flight->destination().y, firstY + 100.f) << "the wand's goal follows the fleeing paw up";
    EXPECT_GT(wand->worldPosition().y, s.find("ItemButton")->worldPosition().y + 200.f);
    EXPECT_TRUE(s.runUntil([&] { return !shownNow(wand); }, 1.0));
}

TEST(PlayFeedback, HeldPlayAndASceneChangeMidAnimationAreSafe) {
    PlayScene s("held");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    s.tapTag("CanRing");
    plat::SceneObject* text = payoutText(s);
    ASSERT_TRUE(shownNow(text));
    // The pause pop-up over it: the answer still plays out and goes, and the numbers stay.
    s.click("PauseButton");
    ASSERT_TRUE(shownNow(s.find("rePopup")));
    s.backend.runSeconds(1.0);
    EXPECT_FALSE(shownNow(text));
    // 9 is the pay of the single touch can, so the purse was neither paid again nor set back while
    // the pop-up was open.
    EXPECT_EQ(PlayScene::player().Gold, 9);

    // A new scene in the middle of the coins' flight leaves nothing dangling.
    s.click("rePopup/CloseButton");
    ASSERT_TRUE(s.waitForServing());
    s.tapTag("CanRing");
    // Replaces the scene at once, with the coins still in the air; the second that follows gives
    // any leftover animation time to touch an object that is gone.
    ASSERT_TRUE(s.world.loadSceneNow("GameScene"));
    s.backend.runSeconds(1.0);
    // Looks the label up afresh, as the pointer held in text belongs to the scene that was
    // replaced.
    EXPECT_FALSE(shownNow(payoutText(s)));
}
