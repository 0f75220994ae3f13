// A purchase, an upgrade and a claim that went through answer on their row (it swells and a
// sparkle flashes over the pressed button); a refused one shows nothing.
#include "menus/MenusScene.h"
#include "platform/Bump.h"

using menustest::MenusScene;

namespace {

bool cheering(plat::SceneObject* row) {
    const plat::Bump* b = row ? row->getComponent<plat::Bump>() : nullptr;
    return b && b->bumping() && b->sparkle && b->sparkle->activeInHierarchy();
}

// After the answer has played out, the row is as it was.
void expectSettled(MenusScene& s, plat::SceneObject* row) {
    s.backend.runSeconds(0.6);
    EXPECT_FALSE(cheering(row));
    EXPECT_EQ(row->displayScale(), (plat::Vec2{1.f, 1.f}));
}

}  // namespace

TEST(MenuCheer, UpgradeAnswersOnItsRowOnlyWhenItGoesThrough) {
    MenusScene s("cheer_upgrade");
    s.start();
    MenusScene::player().Gold = 39;   // one short of the touch can's first upgrade
    s.tap("HomeButton");
    s.tap("IntemsionButton");
    plat::SceneObject* row = s.sm().enhancementPanel.content->child(size_t{0});
    s.tap(row->child("Button"));
    EXPECT_FALSE(cheering(row)) << "a refusal shows nothing";
    MenusScene::player().Gold = 40;
    s.tap(row->child("Button"));
    ASSERT_EQ(MenusScene::cans()[0].curLevel, 2);
    EXPECT_TRUE(cheering(row));
    const plat::SceneObject* sparkle = row->getComponent<plat::Bump>()->sparkle.get();
    EXPECT_EQ(sparkle->worldPosition(), row->child("Button")->worldPosition()) << "over the pressed button";
    expectSettled(s, row);
}

TEST(MenuCheer, StorePurchaseAnswersOnItsRow) {
    MenusScene s("cheer_store");
    s.start();
    MenusScene::player().Gold = 200;
    s.tap("StoreButton");
    plat::SceneObject* row = s.sm().storePanel.treats->child(size_t{1});   // one treat stick, 200냥
    s.tap(row->child("Button"));
    ASSERT_EQ(MenusScene::item("GoldChuhr").possession, 1);
    EXPECT_TRUE(cheering(row));
    expectSettled(s, row);
    MenusScene::player().Gold = 0;
    s.tap(row->child("Button"));
    EXPECT_FALSE(cheering(row)) << "too little gold shows nothing";
}

TEST(MenuCheer, ClaimedQuestAnswersOnItsRow) {
    MenusScene s("cheer_quest");
    s.start();
    s.tap("QuestButton");
    plat::SceneObject* row = s.sm().questPanel.content->child(size_t{0});
    s.tap(row->child("Button"));   // the tutorial's quest: a returning player has done it
    ASSERT_TRUE(s.quests().questList[0].clear);
    EXPECT_TRUE(cheering(row));
    expectSettled(s, row);
}
