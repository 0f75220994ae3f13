// Every picture the play area shows is an existing asset: a missing one would draw as nothing.
#include "platform/Image.h"
#include "platform/Sprite.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"
#include "state/ItemData.h"
#include "state/PlayerData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Builds the real scene through the registered builders and walks chosen subtrees straight after
// loading, with no frame run, so it checks the pictures the scene is built with, not ones set
// later during play.
TEST(PlayAreaPictures, EveryPictureOfTheCansHudAndDialogsExists) {
    PlayerData::resetStorage();
    ItemData::resetStorage();
    plat::World world;
    plat::HeadlessBackend backend(world);
    world.app().setDataDir(::testing::TempDir() + "/play_pictures");
    registerScenes(world);
    ASSERT_TRUE(world.loadSceneNow("GameScene"));

    // Counts the pictures actually tested; without it, a walk that found none would pass.
    int checked = 0;
    // A std::function because the lambda calls itself by name to descend into children.
    std::function<void(const plat::SceneObject&)> walk = [&](const plat::SceneObject& o) {
        // An empty path means no picture was assigned, so it is neither checked nor counted.
        if (const auto* s = o.getComponent<plat::Sprite>(); s && !s->picture.path.empty()) {
            EXPECT_TRUE(s->picture.valid()) << o.name() << ": " << s->picture.path;
            ++checked;
        }
        if (const auto* i = o.getComponent<plat::Image>(); i && !i->picture.path.empty()) {
            EXPECT_TRUE(i->picture.valid()) << o.name() << ": " << i->picture.path;
            ++checked;
        }
        for (size_t k = 0; k < o.childCount(); ++k) walk(*o.child(k));
    };
    for (const char* root : {"CanHolder", "Counter", "Canvas/PlayHud", "Canvas/rePopup", "Canvas/GameOverPopup",
                             "Canvas/Tutorial/SkipPopup"}) {
        const plat::SceneObject* o = world.find(root);
        // Stops before the dereference below if a root was renamed or moved.
        ASSERT_NE(o, nullptr) << root;
        walk(*o);
    }
    EXPECT_GT(checked, 60);   // the cans alone carry more than that
}
