// The paw: left alone it steals the can (with the last heart the run ends, no broken heart
// counted); hit while it hovers it costs a heart but the can stays; a second hit is ignored. The
// paw drawn over the can hides none of the can's targets, and once withdrawn it is neither drawn
// nor hit.
#include "scenarios/PlayScene.h"

#include "guests/PawReach.h"
#include "options/GameManager.h"
#include "platform/BoxCollider.h"
#include "platform/DumpRegistry.h"
#include "play/PlayStores.h"
#include "state/Items.h"

#include <algorithm>
#include <set>
#include <utility>

using playtest::PlayScene;
using playtest::contains;

namespace {

// The paw's collider centre while it wiggles over the counter.
plat::Vec2 pawPoint(PlayScene& s) { return s.tagCenter("CatFoot"); }

}  // namespace

TEST(PlayPaw, TheftWithTheLastHeartEndsTheRunWithoutABrokenHeart) {
    PlayScene s("theft_last_heart");
    PlayScene::player().Life = 1;
    s.start();
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.control().canStolen(); }, 20.0));
    EXPECT_EQ(PlayScene::player().Life, 0);
    EXPECT_EQ(s.text(s.control().topBar.lifeText), "♥ 0 / 5");
    EXPECT_EQ(PlayScene::player().failCan, 1);
    EXPECT_FALSE(s.gameOverShown());
    EXPECT_EQ(s.control().servedCan(), MainGameControl::touch);   // a theft leaves the type as it was

    s.backend.runSeconds(1.45);
    EXPECT_FALSE(s.gameOverShown());
    s.backend.runSeconds(0.1);
    EXPECT_TRUE(s.gameOverShown());
    EXPECT_EQ(PlayScene::player().brokenheart, 0);
    EXPECT_TRUE(contains(s.journal(), "UIcat_gameover"));
}

TEST(PlayPaw, ATheftWithHeartsLeftServesTheNextCat) {
    PlayScene s("theft");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.control().canStolen(); }, 20.0));
    EXPECT_EQ(PlayScene::player().Life, 4);
    // A press on the ring now does nothing: the can is gone.
    EXPECT_TRUE(s.runUntil([&] { return s.manager().curCatNum == 1; }, 2.0));
    EXPECT_EQ(PlayScene::player().Gold, 0);
    EXPECT_FALSE(s.gameOverShown());
}

TEST(PlayPaw, HitOnTheHoveringPawCostsAHeartOnceAndTheCanStillPaysInFull) {
    PlayScene s("paw_hit");
    PlayScene::player().Life = 3;
    s.start();
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 20.0));
    s.journal();

    plat::SceneObject* canvas = s.world.find("Canvas");
    const plat::Vec2 origin = canvas->localPosition();
    s.backend.pressWorld(pawPoint(s));
    s.backend.runFrames(1);
    // The shake keeps the canvas within its amount of the origin, and moves it there on every
    // frame of the half second that follows.
    EXPECT_LE(plat::distance(canvas->localPosition(), origin), 1.f);
    std::set<std::pair<float, float>> places;
    float farthest = 0.f;
    for (int frame = 0; frame < 24; ++frame) {
        const plat::Vec2 at = canvas->localPosition();
        EXPECT_LE(plat::distance(at, origin), 1.f) << frame;
        farthest = std::max(farthest, plat::distance(at, origin));
        places.insert({at.x, at.y});
        s.backend.runFrames(1);
    }
    EXPECT_GE(places.size(), 20u) << "the canvas stood still";
    EXPECT_GT(farthest, 0.3f);
    s.release();
    EXPECT_EQ(PlayScene::player().Life, 2);
    EXPECT_EQ(s.text(s.control().topBar.lifeText), "♥ 2 / 5");
    EXPECT_TRUE(s.control().pawHitThisApproach());
    EXPECT_TRUE(s.visible(s.control().outcomePictures.pawHit));
    EXPECT_TRUE(contains(s.journal(), "seCat_Sad"));
    const bool vibrateOn = GameManager::gameManager && GameManager::gameManager->vibrate;
    EXPECT_EQ(s.backend.vibrations, vibrateOn ? 1 : 0);
    EXPECT_EQ(PlayScene::player().failCan, 0);
    EXPECT_EQ(PlayScene::player().brokenheart, 0);

    // A second touch in the same approach is ignored, wherever the paw is now.
    for (plat::SceneObject* paw : s.world.findAllWithTag("CatFoot")) {
        s.backend.pressWorld(paw->getComponent<plat::Collider>()->worldCenter());
        s.backend.runFrames(1);
        s.release();
    }
    EXPECT_EQ(PlayScene::player().Life, 2);

    // The flash goes after 1 s; the shake has put the canvas back.
    s.backend.runSeconds(1.0);
    EXPECT_FALSE(s.visible(s.control().outcomePictures.pawHit));
    EXPECT_EQ(canvas->localPosition(), origin);

    // No theft follows, and the can still opens for full pay.
    s.tapTag("CanRing");
    EXPECT_EQ(PlayScene::player().Gold, 9);
    s.backend.runSeconds(5.0);
    EXPECT_FALSE(s.control().canStolen());
    EXPECT_EQ(PlayScene::player().Life, 2);
}

TEST(PlayPaw, HitTakingTheLastHeartCountsABrokenHeartAndEndsTheRun) {
    PlayScene s("paw_last_heart");
    PlayScene::player().Life = 1;
    s.start();
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 20.0));
    s.backend.pressWorld(pawPoint(s));
    s.backend.runFrames(1);
    s.release();
    EXPECT_EQ(PlayScene::player().Life, 0);
    EXPECT_EQ(PlayScene::player().brokenheart, 1);
    EXPECT_TRUE(s.gameOverShown());
}

TEST(PlayPaw, OpeningTheCanWhileThePawHoversStopsTheTheft) {
    PlayScene s("open_under_paw");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 20.0));
    s.tapTag("CanRing");
    s.backend.runSeconds(4.0);
    EXPECT_FALSE(s.control().canStolen());
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_EQ(PlayScene::player().Gold, 9);
}

namespace {

// Only this can type is dealt from now on (the stores have started, the first deal is later).
void onlyType(int type) {
    auto& cans = PlayScene::cans();
    for (size_t i = 0; i < cans.size(); ++i) cans[i].openFlag = static_cast<int>(i) + 1 == type;
}

// Puts the paw, reached all the way out, with its pad drawn (and its hit box) centred on `target`.
void pawOnto(PlayScene& s, plat::Vec2 target) {
    plat::SceneObject* paw = s.guests().pawRoot.get();
    auto* reach = paw->getComponent<PawReach>();
    const plat::Vec2 at{PawReach::kWiggleMiddle.x + (target.x - reach->lid.x) / reach->wiggleScale.x,
                        PawReach::kWiggleMiddle.y + (target.y - reach->lid.y) / reach->wiggleScale.y};
    ASSERT_LE(at.y, PawReach::kWiggleTop) << "the paw would not be all the way out";
    paw->setWorldPosition(at);
    reach->follow();
}

struct UnderPawCase {
    const char* name;
    int type;
    const char* covered;   // the target the paw's pad lies on
    bool hittable;         // the paw wiggles (a touch on it is a hit), else it hovers before that
};

void PrintTo(const UnderPawCase& c, std::ostream* os) { *os << c.name; }

class PlayPawOverTheCan : public ::testing::TestWithParam<UnderPawCase> {};


}  // namespace

TEST_P(PlayPawOverTheCan, TheGestureUnderThePawOpensTheCanForFullPay) {
    const UnderPawCase& c = GetParam();
    PlayScene s(std::string("under_paw_") + c.name);
    s.start();
    onlyType(c.type);
    s.control().pinataSeconds = 30.f;   // a pinata lasts until the paw has come down
    ASSERT_TRUE(s.waitForServing());
    ASSERT_EQ(s.control().servedCan(), c.type);
    // Down over the counter, then held still there: hovering before it can be hit (the approach
    // stopped, so no wiggle and no theft follow) or wiggling (its moves stopped, the theft still
    // seconds away).
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawRoot->worldPosition().y < 2.f; }, 12.0));
    if (c.hittable) {
        ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 2.0));
        s.guests().stopPawWiggle();
    } else {
        s.guests().stopPawApproach();
        ASSERT_FALSE(s.guests().pawOut());
    }
    const plat::Vec2 target = s.tagCenter(c.covered);
    pawOnto(s, target);
    const auto top = s.world.pointQuery(target);
    ASSERT_TRUE(top.has_value());
    ASSERT_EQ(top->tag, "CatFoot") << "the paw does not lie over " << c.covered;

    const int pay = play::payout(c.type);
    s.playWinningGesture(c.type, "DragPoint1");
    EXPECT_TRUE(s.control().servingWon());
    EXPECT_EQ(PlayScene::player().Gold, pay);
    EXPECT_EQ(PlayScene::player().failCan, 0);
    // A touch on the paw costs a heart only while it can be hit, and only once.
    EXPECT_EQ(PlayScene::player().Life, c.hittable ? 4 : 5);
    EXPECT_EQ(s.control().pawHitThisApproach(), c.hittable);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PlayPawOverTheCan,
    ::testing::Values(UnderPawCase{"drag_point", MainGameControl::drag, "DragPoint5", false},
                      UnderPawCase{"drag_point_wiggling", MainGameControl::drag, "DragPoint5", true},
                      UnderPawCase{"slice_end", MainGameControl::slice, "SliceEndPoint", false},
                      UnderPawCase{"slice_ring", MainGameControl::slice, "CanRing", false},
                      UnderPawCase{"touch_ring", MainGameControl::touch, "CanRing", false},
                      UnderPawCase{"gauge_body", MainGameControl::gauge, "CanBody", false},
                      UnderPawCase{"gauge_body_wiggling", MainGameControl::gauge, "CanBody", true},
                      UnderPawCase{"pinata", MainGameControl::pinata, "PinataBound", false}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(PlayPaw, ACorrectDragAsThePawComesDownOverTheLidOpensTheCan) {
    // As the game plays it: the paw hovering on the lid, before it can be hit, lies over drag
    // points of the path.
    PlayScene s("drag_under_hovering_paw");
    s.start();
    onlyType(MainGameControl::drag);
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawRoot->worldPosition().y < 2.f; }, 12.0));
    ASSERT_FALSE(s.guests().pawOut());
    int covered = 0;
    for (int k = 1; k <= 10; ++k) {
        const auto top = s.world.pointQuery(s.tagCenter("DragPoint" + std::to_string(k)));
        covered += top && top->tag == "CatFoot";
    }
    ASSERT_GT(covered, 0) << "the hovering paw lies over none of the drag points";

    s.playWinningGesture(MainGameControl::drag, "DragPoint1");
    EXPECT_TRUE(s.control().servingWon());
    EXPECT_EQ(PlayScene::player().Gold, 14);   // drag at level 1
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_EQ(PlayScene::player().failCan, 0);
}

namespace {

bool pawDrawnOrHit(PlayScene& s) {
    const plat::SceneObject* paw = s.guests().pawRoot.get();
    const plat::Json dump = plat::DumpRegistry::dump(s.world);
    const plat::Json* layout = dump.find("layout");
    const plat::Json* box = layout ? layout->find("paw") : nullptr;
    return paw->alpha() > 0.f || paw->getComponent<plat::BoxCollider>()->enabled() || !box || !box->isNull();
}

struct WithdrawalCase {
    const char* name;
    void (*sendAway)(PlayScene&);   // from a paw that wiggles
};

void PrintTo(const WithdrawalCase& c, std::ostream* os) { *os << c.name; }

class PlayPawWithdrawn : public ::testing::TestWithParam<WithdrawalCase> {};

}  // namespace

TEST_P(PlayPawWithdrawn, IsNeitherDrawnNorHitOnceBackAtRest) {
    const WithdrawalCase& c = GetParam();
    PlayScene s(std::string("paw_withdrawn_") + c.name);
    s.start();
    PlayScene::item("catToy").possession = 1;
    s.world.find("ItemButton")->getComponent<plat::Button>()->interactable = true;
    ASSERT_TRUE(s.waitForServing());
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut(); }, 20.0));
    EXPECT_TRUE(pawDrawnOrHit(s));

    c.sendAway(s);
    ASSERT_TRUE(s.guests().pawWithdrawing());
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawRoot->worldPosition().y > 14.f; }, 2.0));
    EXPECT_EQ(s.guests().pawRoot->worldPosition(), GuestCatControl::kPawRest);
    EXPECT_FALSE(pawDrawnOrHit(s));
    // Nor a frame later, while the serving goes on or the next one is on its way.
    s.backend.runFrames(1);
    EXPECT_FALSE(pawDrawnOrHit(s));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlayPawWithdrawn,
    ::testing::Values(WithdrawalCase{"toy", [](PlayScene& s) { s.click("ItemButton"); }},
                      WithdrawalCase{"hit", [](PlayScene& s) { s.tapTag("CatFoot"); }},
                      WithdrawalCase{"won_can", [](PlayScene& s) { s.tapTag("CanRing"); }},
                      WithdrawalCase{"theft",
                                     [](PlayScene& s) {
                                         ASSERT_TRUE(s.runUntil([&] { return s.control().canStolen(); }, 4.0));
                                     }},
                      WithdrawalCase{"pause", [](PlayScene& s) { s.click("PauseButton"); }}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(PlayPaw, PlayHeldAsThePawStartsDownSendsItBackToRest) {
    // The pause pressed just as the paw leaves its rest: its first step down is drawn already.
    PlayScene s("paw_held_first_step");
    s.start();
    ASSERT_TRUE(s.waitForServing());
    plat::SceneObject* pause = s.world.find("PauseButton");
    ASSERT_NE(pause, nullptr);
    s.backend.press(plat::World::canvasToScreen(pause->worldPosition()));
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawRoot->worldPosition().y < GuestCatControl::kPawRest.y; }, 12.0));
    EXPECT_TRUE(pawDrawnOrHit(s));
    s.backend.release();   // the pause opens in the next frame, which holds play
    ASSERT_TRUE(s.runUntil([&] { return s.visible(s.manager().rePopup); }, 0.2));
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawRoot->worldPosition().y > 14.f; }, 1.0));
    s.backend.runSeconds(1.0);
    EXPECT_EQ(s.guests().pawRoot->worldPosition(), GuestCatControl::kPawRest);
    EXPECT_FALSE(pawDrawnOrHit(s));
}
