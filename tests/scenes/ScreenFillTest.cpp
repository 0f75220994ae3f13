// "GameScene" on a taller screen: the top and menu bars follow the safe area's edges, full-screen
// dims cover the whole view, the play objects keep their reference places, and back on the
// reference screen everything is where the builders put it.
#include "platform/ScreenView.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

using plat::ScreenView;

namespace {

struct Placed {
    plat::Vec2 life, menuBar, canHolder, counter;
    plat::Vec2 dimSize;
};

Placed placed(plat::World& w) {
    return {w.find("LifePill")->worldPosition(), w.find("MenuBar")->worldPosition(), w.find("CanHolder")->worldPosition(),
            w.find("Counter")->worldPosition(), w.find("OptionPopup/Dim")->size()};
}

}  // namespace

TEST(ScreenAnchor, BarsFollowTheSafeEdgesPlayObjectsStay) {
    plat::World world;
    plat::HeadlessBackend backend(world);
    world.app().setDataDir(::testing::TempDir() + "/screen-anchor");
    world.random().setSeed(7);
    registerScenes(world);
    world.loadSceneNow("GameScene");
    backend.runFrames(5);
    world.find("OptionPopup")->setActive(true);
    backend.runFrames(1);
    const Placed reference = placed(world);

    // A 9:20 phone with a status bar and a gesture bar.
    const ScreenView phone = ScreenView::fit(1080, 2400, {0, 80, 0, 48});
    world.setScreenView(phone);
    backend.runFrames(1);
    const Placed tall = placed(world);
    EXPECT_NEAR(tall.life.y - reference.life.y, phone.topRise(), 0.01f);
    EXPECT_NEAR(reference.menuBar.y - tall.menuBar.y, phone.bottomDrop(), 0.01f);
    EXPECT_GT(phone.topRise(), 100.f);
    EXPECT_EQ(tall.canHolder, reference.canHolder);
    EXPECT_EQ(tall.counter, reference.counter);
    EXPECT_GE(tall.dimSize.y, phone.view.height());
    EXPECT_GE(tall.dimSize.x, phone.view.width());

    // Back on the reference screen every object is where the builders put it.
    world.setScreenView({});
    backend.runFrames(1);
    const Placed back = placed(world);
    EXPECT_EQ(back.life, reference.life);
    EXPECT_EQ(back.menuBar, reference.menuBar);
    EXPECT_EQ(back.dimSize, reference.dimSize);
}
