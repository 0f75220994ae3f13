// The enhancement panel and the store through their buttons: exact prices, one gold short, the
// top level, the strict and non-strict gold comparisons, quantities, tablecloth states, maps,
// the deluxe treat for diamonds and the diamond exchange.
#include "menus/MenusScene.h"
#include "play/PlayStores.h"
#include "services/RewardAds.h"

using menustest::MenusScene;

namespace {

// The row index is also the can's index in cans(): 0 is touch, 1 slice, 3 gauge, 4 pinata.
plat::SceneObject* enhanceRow(MenusScene& s, int row) { return s.sm().enhancementPanel.content->child(static_cast<size_t>(row)); }

// Row 0 sells catToy for 50 gold, row 1 GoldChuhr for 200 gold, and row 3 GreatChuhr for diamonds.
plat::SceneObject* treatRow(MenusScene& s, int row) { return s.sm().storePanel.treats->child(static_cast<size_t>(row)); }

}  // namespace

// One press on one row: the can's state and the gold before it, then the gold, row texts, lock and
// sound expected after it.
struct EnhanceCase {
    const char* what;
    int row;
    bool open;
    int level;
    int gold;
    // expected after one press
    int goldAfter;
    // The button text is the price of the next step after the press, not the price just paid, or
    // the finished text at level 10.
    const char *levelText, *payout, *button;
    bool lockShown;
    const char* sound;   // nullptr: none
};

TEST(Enhancement, EveryPathWithExactGold) {
    // Upgrades and unlocks accept gold equal to the price: 40 pays for the 40 upgrade and leaves
    // 0, while 39 changes nothing. An unlock opens the can at level 1 and does not raise the
    // level, so the slice row goes from its 50 unlock price to the 80 price of its first upgrade.
    const EnhanceCase cases[] = {
        {"touch upgrade, exact price", 0, true, 1, 40, 0, "레벨 2", "+11냥", "250냥", false, "UIstore_upgrade"},
        {"touch upgrade, one short", 0, true, 1, 39, 39, "레벨 1", "+9냥", "40냥", false, nullptr},
        {"touch 9 to 10", 0, true, 9, 7000, 0, "레벨 10", "+67냥", "강화 완료", false, "UIstore_upgrade"},
        {"touch at level 10", 0, true, 10, 99999, 99999, "레벨 10", "+67냥", "강화 완료", false, nullptr},
        {"slice unlock, exact price", 1, false, 1, 50, 0, "레벨 1", "+11냥", "80냥", false, "UIstore_can_open"},
        {"slice unlock, one short", 1, false, 1, 49, 49, "미개방", "미개방", "50냥", true, nullptr},
        {"pinata top level", 4, true, 10, 0, 0, "레벨 10", "+145냥", "강화 완료", false, nullptr},
    };
    for (const EnhanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's position in the array goes into the name, so each case has a scene and data
        // of its own and no purchase carries over into the next.
        MenusScene s(std::string("enhance_") + std::to_string(&c - cases));
        s.start();
        // The state is written after the start, so that the start cannot replace it, and before
        // the panel is opened and the button pressed.
        MenusScene::cans()[static_cast<size_t>(c.row)].openFlag = c.open;
        MenusScene::cans()[static_cast<size_t>(c.row)].curLevel = c.level;
        MenusScene::player().Gold = c.gold;
        s.tap("HomeButton");
        s.tap("IntemsionButton");
        // Drops the sounds of the two taps that opened the panel. What is read after the press
        // then belongs to the press alone.
        s.journal();
        plat::SceneObject* row = enhanceRow(s, c.row);
        s.tap(row->child("Button"));
        const auto calls = s.journal();
        EXPECT_EQ(MenusScene::player().Gold, c.goldAfter);
        EXPECT_EQ(MenusScene::text(row->child("ImageBox/LevelText")), c.levelText);
        EXPECT_EQ(MenusScene::text(row->child("ImageBox/GetGold")->child(size_t{0})), c.payout);
        EXPECT_EQ(MenusScene::text(row->child("Button")), c.button);
        EXPECT_EQ(MenusScene::shown(row->child("ImageBox/Lock")), c.lockShown);
        // The total is checked as well as the name, so an extra click sound beside the upgrade
        // sound fails too. A refused press and a press at the top level must be silent.
        EXPECT_EQ(calls.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(MenusScene::count(calls, c.sound), 1u);
        }
        // Reads as: a can that was open before the press is still open. For the cases that start
        // locked, lockShown tells whether the press opened it.
        EXPECT_TRUE(MenusScene::cans()[static_cast<size_t>(c.row)].openFlag || !c.open);
    }
}

// A level outside 1..10 from a damaged save: the row shows what a won can and the video pay.
TEST(Enhancement, ADamagedLevelShowsThePayoutPlayAndTheVideoPay) {
    struct Case {
        int level;
        const char* payout;
        int gold;
    };
    // Levels below 1 pay as level 1 does, 9 gold, and levels above 10 pay as level 10 does, 67
    // gold. Both ends are tried just outside the range and far from it.
    const Case cases[] = {{0, "+9냥", 9}, {-4, "+9냥", 9}, {11, "+67냥", 67}, {250, "+67냥", 67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MenusScene s("enhance_damaged_" + std::to_string(&c - cases));
        s.start();
        // The video's pay is a sum over the unlocked cans. With the others closed it must equal
        // the touch can's payout, so the same number serves for all three checks.
        for (CanData& can : MenusScene::cans()) can.openFlag = false;
        MenusScene::cans()[0].openFlag = true;
        MenusScene::cans()[0].curLevel = c.level;
        s.tap("HomeButton");
        s.tap("IntemsionButton");
        EXPECT_EQ(MenusScene::text(enhanceRow(s, 0)->child("ImageBox/GetGold")->child(size_t{0})), c.payout);
        // payout numbers the cans from 1, while cans() counts from 0: payout(1) belongs to
        // cans()[0].
        EXPECT_EQ(play::payout(1), c.gold);
        EXPECT_EQ(RewardAds::unlockedPayoutSum(), c.gold);
    }
}

TEST(Enhancement, LockedRowTextsAndGaugeAndExplanationFold) {
    MenusScene s("enhance_texts");
    s.start();
    s.tap("IntemsionButton");
    plat::SceneObject* gauge = enhanceRow(s, 3);
    EXPECT_EQ(MenusScene::text(gauge->child("Explanation/ExplanationText")), "500 냥으로 개방");
    EXPECT_EQ(MenusScene::text(gauge->child("Button")), "500냥");
    EXPECT_EQ(MenusScene::text(gauge->child("ImageBox/NameText")), "gauge");
    plat::SceneObject* touch = enhanceRow(s, 0);
    EXPECT_EQ(MenusScene::text(touch->child("Explanation/ExplanationText")), "강화 단계 : 1");
    // The gauge shows the level as a share of ten, so level 1 fills 0.1.
    EXPECT_FLOAT_EQ(touch->child("ImageBox/Upgrade")->child(size_t{0})->getComponent<plat::Image>()->fillAmount(), 0.1f);

    // The fold is compared with how the row stood at first, so the test holds whether explanations
    // start open or folded. It does rely on rows 0 and 1 starting alike.
    const bool before = MenusScene::shown(touch->child("Explanation"));
    s.journal();
    s.tap(touch->child("InfoButton"));
    EXPECT_NE(MenusScene::shown(touch->child("Explanation")), before);
    EXPECT_EQ(MenusScene::shown(enhanceRow(s, 1)->child("Explanation")), before) << "only its own row folds";
    s.tap(touch->child("InfoButton"));
    EXPECT_EQ(MenusScene::shown(touch->child("Explanation")), before);
    EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 2u);
}

TEST(Store, NewPlayerCatalogue) {
    MenusScene s("store_new");
    s.start();
    s.tap("StoreButton");
    plat::SceneObject* cloths = s.sm().storePanel.tablecloths.get();
    plat::SceneObject* maps = s.sm().storePanel.maps.get();
    ASSERT_EQ(cloths->childCount(), 3u);
    ASSERT_EQ(maps->childCount(), 6u);
    EXPECT_EQ(MenusScene::text(cloths->child(size_t{0})->child("ItemNameText")), "기본 식탁보");
    EXPECT_EQ(MenusScene::text(cloths->child(size_t{0})->child("Button")), "적용중");
    EXPECT_EQ(MenusScene::text(cloths->child(size_t{1})->child("Button")), "500냥");
    EXPECT_EQ(MenusScene::text(cloths->child(size_t{2})->child("Button")), "500냥");
    EXPECT_EQ(MenusScene::text(maps->child(size_t{0})->child("Button")), "습득");
    // The first map is owned from the start. Its button shows the owned text and cannot be
    // pressed, unlike the first tablecloth, whose text says it is in use.
    EXPECT_FALSE(maps->child(size_t{0})->child("Button")->getComponent<plat::Button>()->interactable);
    const char* prices[] = {"2000냥", "3000냥", "5000냥", "7000냥", "10000냥"};
    // The price list starts at the second map because the first has no price, hence the shift by
    // one.
    for (size_t k = 1; k < 6; ++k) EXPECT_EQ(MenusScene::text(maps->child(k)->child("Button")), prices[k - 1]);
    for (size_t k = 0; k < 6; ++k) EXPECT_FALSE(MenusScene::shown(maps->child(k)->child("numText")));
    EXPECT_EQ(menus::picturePath(s.sm().storePanel.tableclothPicture.get()), "Images/Table/Tablecloth0");
}

// The comparison here is strict, unlike that of cans and treats: 500 gold does not buy the 500
// cloth, 501 does and leaves 1. The same button then changes its meaning, from buying to applying,
// and applying costs nothing.
TEST(Store, TableclothNeedsMoreThanItsPriceThenAppliesOneAtATime) {
    MenusScene s("store_cloth");
    s.start();
    s.tap("StoreButton");
    s.tap("StorePopup/Tab1");
    plat::SceneObject* cloths = s.sm().storePanel.tablecloths.get();
    plat::SceneObject* cloth1 = cloths->child(size_t{1});

    MenusScene::player().Gold = 500;
    s.journal();
    s.tap(cloth1->child("Button"));
    EXPECT_EQ(MenusScene::player().Gold, 500);
    EXPECT_EQ(MenusScene::text(cloth1->child("Button")), "500냥");
    EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 1u) << "a refused press still clicks";

    MenusScene::player().Gold = 501;
    s.tap(cloth1->child("Button"));
    EXPECT_EQ(MenusScene::player().Gold, 1);
    EXPECT_EQ(MenusScene::text(cloth1->child("Button")), "적용");
    EXPECT_EQ(MenusScene::item("Tablecloth1").possession, 1);
    EXPECT_EQ(MenusScene::player().tablecloth, 0) << "buying does not apply";

    // The second press finds the cloth owned and applies it. The cloth used until now must fall
    // back to the apply text, and cloth 2, which is not owned, must keep its price.
    s.tap(cloth1->child("Button"));
    EXPECT_EQ(MenusScene::text(cloth1->child("Button")), "적용중");
    EXPECT_EQ(MenusScene::text(cloths->child(size_t{0})->child("Button")), "적용");
    EXPECT_EQ(MenusScene::text(cloths->child(size_t{2})->child("Button")), "500냥");
    EXPECT_EQ(MenusScene::player().tablecloth, 1);
    EXPECT_EQ(menus::picturePath(s.sm().storePanel.tableclothPicture.get()), "Images/Table/Tablecloth1");
    EXPECT_EQ(MenusScene::player().Gold, 1);

    // Going back to the default cloth works in the same way, and cloth 1 stays owned, so it offers
    // to be applied and does not show its price again.
    s.tap(cloths->child(size_t{0})->child("Button"));
    EXPECT_EQ(MenusScene::text(cloths->child(size_t{0})->child("Button")), "적용중");
    EXPECT_EQ(MenusScene::text(cloth1->child("Button")), "적용");
    EXPECT_EQ(MenusScene::player().tablecloth, 0);
}

// The same strict rule as for tablecloths: 10000 gold is refused, 10001 leaves 1. A map can be
// bought once, so its button is switched off afterwards.
TEST(Store, MapNeedsMoreThanItsPriceAndStaysOwned) {
    MenusScene s("store_map");
    s.start();
    s.tap("StoreButton");
    s.tap("StorePopup/Tab2");
    plat::SceneObject* map5 = s.sm().storePanel.maps->child(size_t{5});
    MenusScene::player().Gold = 10000;
    s.tap(map5->child("Button"));
    EXPECT_EQ(MenusScene::player().Gold, 10000);
    MenusScene::player().Gold = 10001;
    s.tap(map5->child("Button"));
    EXPECT_EQ(MenusScene::player().Gold, 1);
    EXPECT_EQ(MenusScene::text(map5->child("Button")), "습득");
    EXPECT_FALSE(map5->child("Button")->getComponent<plat::Button>()->interactable);
    // The item names count maps from 1, so the row at index 5 is map6.
    EXPECT_EQ(MenusScene::item("map6").possession, 1);
    EXPECT_EQ(MenusScene::player().curMap, 1) << "owning a map does not change the background";
}

TEST(Store, TreatQuantityPriceAndNonStrictGold) {
    MenusScene s("store_treats");
    s.start();
    plat::SceneObject* playButton = s.find("ItemButton2");
    ASSERT_NE(playButton, nullptr);
    // Switched off by hand, so that the check after the purchase proves that buying itself
    // switches it on.
    playButton->getComponent<plat::Button>()->interactable = false;
    s.tap("StoreButton");
    plat::SceneObject* row = treatRow(s, 1);
    // The quantity is already 1, and the down button must not take it lower. Two presses up then
    // give 3, and the button shows the whole price, 3 * 200 = 600.
    s.tap(row->child("DownButton"));
    EXPECT_EQ(MenusScene::text(row->child("numText")), "1");
    s.tap(row->child("UpButton"));
    s.tap(row->child("UpButton"));
    EXPECT_EQ(MenusScene::text(row->child("numText")), "3");
    EXPECT_EQ(MenusScene::text(row->child("Button")), "600냥");

    MenusScene::player().Gold = 599;
    s.tap(row->child("Button"));
    EXPECT_EQ(MenusScene::player().Gold, 599);
    EXPECT_EQ(MenusScene::item("GoldChuhr").possession, 0);

    // Exactly the price is enough for treats: 600 gold buys three and leaves 0. The purchase has
    // to reach the play screen's button too, not only the store row.
    MenusScene::player().Gold = 600;
    s.journal();
    s.tap(row->child("Button"));
    EXPECT_EQ(MenusScene::player().Gold, 0);
    EXPECT_EQ(MenusScene::item("GoldChuhr").possession, 3);
    EXPECT_EQ(MenusScene::text(row->child("PosText")), "3개");
    EXPECT_EQ(MenusScene::text(playButton->child("Text")), "3");
    EXPECT_TRUE(playButton->getComponent<plat::Button>()->interactable) << "buying enables it again";
    EXPECT_EQ(MenusScene::text(row->child("numText")), "3") << "the quantity stays after a purchase";
    EXPECT_TRUE(s.journal().empty()) << "treat buttons play nothing";

    // Reopening puts every quantity back to 1.
    s.tap("StoreButton");
    // The first tap closed the store, and this one opens it again, which is when the quantities
    // are reset.
    s.tap("StoreButton");
    EXPECT_EQ(MenusScene::text(row->child("numText")), "1");
    EXPECT_EQ(MenusScene::text(row->child("Button")), "200냥");
}

// Each press buys one for 10 diamonds, with no quantity involved. 9 diamonds are refused, and 25
// pay for two presses and leave 5.
TEST(Store, DeluxeTreatCostsTenDiamondsPerPress) {
    MenusScene s("store_deluxe");
    s.start();
    s.tap("StoreButton");
    s.tap(treatRow(s, 0)->child("UpButton"));   // other rows' quantities do not matter
    plat::SceneObject* row = treatRow(s, 3);
    EXPECT_EQ(MenusScene::text(row->child("Button")), "10");
    MenusScene::player().Dia = 9;
    s.tap(row->child("Button"));
    EXPECT_EQ(MenusScene::player().Dia, 9);
    EXPECT_EQ(MenusScene::item("GreatChuhr").possession, 0);
    MenusScene::player().Dia = 25;
    s.tap(row->child("Button"));
    s.tap(row->child("Button"));
    EXPECT_EQ(MenusScene::player().Dia, 5);
    EXPECT_EQ(MenusScene::item("GreatChuhr").possession, 2);
    EXPECT_EQ(MenusScene::text(row->child("PosText")), "2개");
    EXPECT_EQ(MenusScene::text(s.find("ItemButtonDiaCh")->child("Text")), "2");
}

// One press turns one diamond into 2000 gold: 3 becomes 2, and 7 becomes 2007. With no diamond the
// gold must stay as it was.
TEST(Store, DiamondExchange) {
    MenusScene s("store_exchange");
    s.start();
    s.tap("StoreButton");
    MenusScene::player().Dia = 0;
    MenusScene::player().Gold = 7;
    s.tap("StorePopup/TreatPage/DiaExchangeButton");
    EXPECT_EQ(MenusScene::player().Gold, 7);
    MenusScene::player().Dia = 3;
    s.journal();
    s.tap("StorePopup/TreatPage/DiaExchangeButton");
    EXPECT_EQ(MenusScene::player().Dia, 2);
    EXPECT_EQ(MenusScene::player().Gold, 2007);
    EXPECT_TRUE(s.journal().empty());
}

// setStoreItem runs a second time after the scene's start has filled the store. It must refresh
// the existing rows and not build them again or attach their handlers twice.
TEST(Store, LaterRefreshShowsAddedTreatsWithoutNewRowsOrSecondHandlers) {
    MenusScene s("store_refresh");
    s.start();
    // Changed directly in the data, past the store's buttons, so the row and the play button can
    // only show 5 if the refresh reads the inventory again.
    MenusScene::item("catToy").possession += 5;
    s.sm().setStoreItem();
    EXPECT_EQ(s.sm().storePanel.tablecloths->childCount(), 3u);
    EXPECT_EQ(s.sm().storePanel.maps->childCount(), 6u);
    EXPECT_EQ(MenusScene::text(treatRow(s, 0)->child("PosText")), "5개");
    EXPECT_EQ(MenusScene::text(s.find("ItemButton")->child("Text")), "5");
    s.tap("StoreButton");
    MenusScene::player().Gold = 1000;
    // A doubled handler would show here: two purchases would give 7 toys and 900 gold, where a
    // single one gives 6 and 950.
    s.tap(treatRow(s, 0)->child("Button"));
    EXPECT_EQ(MenusScene::item("catToy").possession, 6) << "one press buys once";
    EXPECT_EQ(MenusScene::player().Gold, 950);
}
