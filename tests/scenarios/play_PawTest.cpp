// The paw: left alone it steals the can (with the last heart the run ends, no broken heart
// counted); hit while it hovers it costs a heart but the can stays; a second hit is ignored.
#include "scenarios/PlayScene.h"

#include "options/GameManager.h"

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
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut; }, 20.0));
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
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut; }, 20.0));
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
    ASSERT_TRUE(s.runUntil([&] { return s.guests().pawOut; }, 20.0));
    s.tapTag("CanRing");
    s.backend.runSeconds(4.0);
    EXPECT_FALSE(s.control().canStolen());
    EXPECT_EQ(PlayScene::player().Life, 5);
    EXPECT_EQ(PlayScene::player().Gold, 9);
}
