// The cat book's list and detail pop-up and the background's times of day, through the scene's
// buttons (the tutorial's pages and reward are the play side's tests).
#include "menus/MenusScene.h"
#include "platform/SkeletonAnimation.h"

#include <set>

using menustest::MenusScene;

namespace {

// The second path lies inside IllustbookPopup, so the first tap has to bring that pop-up up before
// the list button can be pressed.
void openCatList(MenusScene& s) {
    s.tap("IllustbookButton");
    s.tap("IllustbookPopup/IllustbookContent/CatListButton");
}

// The entries stand four to a row, so integer division gives the row to scroll to: cat 3 is in row
// 0, cat 5 in row 1. The scroll comes before the tap so that the entry is in view when pressed.
// The list must already be open.
void openCat(MenusScene& s, int num) {
    ScrollList& list = *s.find("IllustbookPopup/CatScroll/CatView")->getComponent<ScrollList>();
    s.scrollTo(list, num / 4);
    s.tap(s.sm().catBookPanel.entries->child(static_cast<size_t>(num)));
}

// The pop-up may show any one of a cat's first-tier lines, so the tests check membership in this
// set instead of one exact text.
std::set<std::string> tier1(int num) {
    const auto& lines = PlayerData::getCatData()[static_cast<size_t>(num)].logLv1;
    return {lines.begin(), lines.end()};
}

}  // namespace

TEST(CatBook, NewPlayerListShowsNicknamesEmptyBarsAndCount) {
    MenusScene s("catbook_new");
    s.start();
    // The entries are read before the book is ever opened: the scene's start alone has to fill
    // them.
    plat::SceneObject* content = s.sm().catBookPanel.entries.get();
    ASSERT_EQ(content->childCount(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        plat::SceneObject* entry = content->child(i);
        EXPECT_EQ(MenusScene::text(entry->child("NameText")), PlayerData::getCatData()[i].getNickname());
        const plat::Bar* bar = entry->child("Slider")->getComponent<plat::Bar>();
        // 2000 is also the friendship at which a cat counts as a friend, so a full bar and a
        // befriended cat mean the same thing.
        EXPECT_FLOAT_EQ(bar->maxValue(), 2000.f);
        EXPECT_FLOAT_EQ(bar->value(), 0.f);
        EXPECT_EQ(menus::picturePath(entry->child("Image")), "Images/Cat/Portrait/cat" + std::to_string(i));
    }
    EXPECT_EQ(s.sm().catBookPanel.totalText->text, "사귄 친구 총 수 0/20");
    openCatList(s);
    EXPECT_TRUE(MenusScene::shown(s.sm().catBookPanel.scroll.get()));
    EXPECT_FALSE(MenusScene::shown(s.sm().catBookPanel.summary.get()));
}

// Two scenes run over the same saved data. The first sets friendship and closes with its block,
// the second starts from what was kept. Cats 2 and 5 are exactly at 2000 and count, while cat 6 at
// 1999 is one short, so the line says 2 and cat 6 keeps its nickname.
TEST(CatBook, CountLineAndNamesFollowBefriendedCats) {
    {
        MenusScene first("catbook_friends");
        first.start();
        PlayerData::getCats()[2].exp = 2000;
        PlayerData::getCats()[5].exp = 2000;
        PlayerData::getCats()[6].exp = 1999;
        first.backend.runFrames(1);
    }
    // Restart keeps the data left under this name, and the start then builds the count line and
    // the names from it.
    MenusScene s("catbook_friends", MenusScene::Restart{});
    s.start();
    EXPECT_EQ(s.sm().catBookPanel.totalText->text, "사귄 친구 총 수 2/20");
    EXPECT_EQ(MenusScene::text(s.sm().catBookPanel.entries->child(size_t{2})->child("NameText")), PlayerData::getCatData()[2].getName());
    EXPECT_EQ(MenusScene::text(s.sm().catBookPanel.entries->child(size_t{6})->child("NameText")),
              PlayerData::getCatData()[6].getNickname());
}

TEST(CatBook, DetailPopupReadsCurrentValuesAndLinesOfTheTier) {
    MenusScene s("catbook_detail");
    s.start();
    openCatList(s);
    // Reading the journal also empties it. This drops the clicks of opening the list, so the count
    // below covers the press on the entry alone.
    s.journal();
    openCat(s, 3);
    EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 1u);
    ASSERT_TRUE(MenusScene::shown(s.sm().catDetail.popup.get()));
    EXPECT_EQ(s.sm().catDetail.nameText->text, PlayerData::getCatData()[3].getNickname());
    EXPECT_TRUE(tier1(3).count(s.sm().catDetail.chatText->text)) << s.sm().catDetail.chatText->text;
    EXPECT_FLOAT_EQ(s.sm().catDetail.friendshipBar->maxValue(), 2000.f);

    // Friendship gained during the scene: the pop-up shows it, the list keeps its first values.
    PlayerData::getCats()[3].exp = 2000;
    s.tap("IllustbookPopup/CatIllustbookPopup/CloseDetailButton");
    EXPECT_FALSE(MenusScene::shown(s.sm().catDetail.popup.get()));
    openCat(s, 3);
    EXPECT_EQ(s.sm().catDetail.nameText->text, PlayerData::getCatData()[3].getName());
    EXPECT_FLOAT_EQ(s.sm().catDetail.friendshipBar->value(), 2000.f);
    EXPECT_EQ(MenusScene::text(s.sm().catBookPanel.entries->child(size_t{3})->child("NameText")),
              PlayerData::getCatData()[3].getNickname());

    // Another cat replaces the figure and the targets of the line buttons.
    s.tap("IllustbookPopup/CatIllustbookPopup/CloseDetailButton");
    openCat(s, 5);
    // The figure is counted only after another frame. Exactly one child then means that cat 3's
    // figure is really gone, not merely covered by the new one.
    s.backend.runFrames(1);
    EXPECT_EQ(s.sm().catDetail.figure->childCount(), 1u);
    plat::SceneObject* figure = s.sm().catDetail.figure->child(size_t{0});
    // Cat 5's own figure, in its own coat: not cat 3's left standing.
    EXPECT_EQ(figure->name(), "cat05");
    ASSERT_NE(figure->child("Cat"), nullptr);
    EXPECT_EQ(figure->child("Cat")->getComponent<plat::SkeletonAnimation>()->skin, "cat05");
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_EQ(figure->localPosition(), (plat::Vec2{-25.f, -25.f}));
    // A figure need not have an Emotion child, but where there is one it has to stay hidden in the
    // book.
    if (plat::SceneObject* emotion = figure->child("Emotion")) {
        EXPECT_FALSE(emotion->activeSelf());
    }
    s.journal();
    // One press could land on a fitting line by luck. Eight presses make it likelier that a button
    // still tied to cat 3, or to a higher tier, shows itself.
    for (int i = 0; i < 8; ++i) {
        s.tap("IllustbookPopup/CatIllustbookPopup/chatButton");
        EXPECT_TRUE(tier1(5).count(s.sm().catDetail.chatText->text)) << s.sm().catDetail.chatText->text;
    }
    s.tap(s.sm().catDetail.figure.get());
    EXPECT_TRUE(tier1(5).count(s.sm().catDetail.chatText->text));
    EXPECT_TRUE(s.journal().empty()) << "the line buttons play nothing";
}

namespace {

// Gives the child indexes of the pictures switched on, in ascending order. Alpha is not looked at,
// so during a cross-fade both the old and the new picture are listed.
std::vector<size_t> visiblePictures(MenusScene& s) {
    std::vector<size_t> out;
    plat::SceneObject* bg = s.maps().background.get();
    for (size_t i = 0; i < bg->childCount(); ++i)
        if (bg->child(i)->activeSelf()) out.push_back(i);
    return out;
}

}  // namespace

// The map and time are set before the start because the scene picks its picture then. Each map has
// four pictures, and curMap counts from 1 while curDay counts from 0, so map 2 at time 1 gives (2
// - 1) * 4 + 1 = 5.
TEST(Background, SavedMapAndTimeOfDayAtSceneStart) {
    MenusScene s("map_saved");
    MenusScene::player().curMap = 2;
    MenusScene::player().curDay = 1;
    s.start();
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{5}));
}

TEST(Background, ThreeStepsCloseTheDayOverTheMorning) {
    MenusScene s("map_cycle");
    s.start();
    MapManager& maps = s.maps();
    // The third step ends with two pictures on: 3, which closes the day, and 0, the morning. That
    // is why the day counter is already back at 0 while picture 3 still shows.
    const std::vector<std::vector<size_t>> after{{1}, {2}, {0, 3}};
    for (size_t step = 0; step < after.size(); ++step) {
        maps.changeBg(1);
        s.backend.runSeconds(2.0);   // a fade takes about 101 frames
        EXPECT_EQ(visiblePictures(s), after[step]) << step;
    }
    EXPECT_EQ(MenusScene::player().curDay, 0);
    // The fade ends by stepping past full alpha, not by stopping at it, so the finished picture
    // stands slightly above 1.
    EXPECT_GT(MapManager::pictureAlpha(*maps.bg1[3]), 1.f);
    maps.changeBg(1);
    s.backend.runSeconds(2.0);
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{1})) << "the next morning step hides the night";
}

// The cross-fade's pace: the new picture rises by a hundredth of full alpha a frame over the
// old one, which stays until the new one is full.
TEST(Background, ACrossFadeRisesAHundredthAFrame) {
    // The first check runs before any frame and already expects 0.01, so changeBg itself takes the
    // first step. The hundredth check expects 1.00 with the old picture still on, and the old one
    // goes only in the frames after that.
    MenusScene s("map_fade_pace");
    s.start();
    MapManager& maps = s.maps();
    maps.changeBg(1);
    for (int frame = 0; frame < 100; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_NEAR(MapManager::pictureAlpha(*maps.bg1[1]), 0.01f * static_cast<float>(frame + 1), 1e-3f);
        EXPECT_TRUE(maps.bg1[0]->activeSelf());
        EXPECT_TRUE(maps.bg1[1]->activeSelf());
        s.backend.runFrames(1);
    }
    s.backend.runFrames(1);
    EXPECT_FALSE(maps.bg1[0]->activeSelf()) << "the old picture goes once the new one is full";
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{1}));
}

// With Life at 0 the scene opens on the saved evening, and the game-over dialog appears within two
// frames. Continue has to reset both the time and the map number, and the picture has to follow
// them.
TEST(Background, ContinueAfterGameOverGoesBackToTheFirstMorning) {
    MenusScene s("map_continue");
    MenusScene::player().curDay = 2;
    MenusScene::player().Life = 0;
    MenusScene::player().Gold = 500;
    MenusScene::player().stage = 8;
    s.start();
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{2}));
    s.backend.runFrames(2);
    ASSERT_TRUE(MenusScene::shown(s.control().gameOverDialog.popup.get()));
    s.tap(s.control().gameOverDialog.continueButton.get());
    EXPECT_EQ(MenusScene::player().curDay, 0);
    EXPECT_EQ(MenusScene::player().curMap, 1);
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{0}));
}

TEST(Background, ResetDuringAFadeLeavesTheMorningShowing) {
    MenusScene s("map_reset_fade");
    s.start();
    s.maps().changeBg(1);
    s.backend.runFrames(10);
    s.maps().resetDay();
    // Long enough for the interrupted fade to finish if it were still running. It would then bring
    // picture 1 up and switch picture 0 off, which the check below would catch.
    s.backend.runSeconds(2.0);
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{0}));
    EXPECT_FLOAT_EQ(MapManager::pictureAlpha(*s.maps().bg1[0]), 1.f);
}
