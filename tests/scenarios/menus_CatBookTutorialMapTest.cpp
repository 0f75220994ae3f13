// The cat book's list and detail pop-up, the tutorial's pages and its one-time reward, and the
// background's times of day, through the scene's buttons.
#include "MenusScene.h"

#include <set>

using menustest::MenusScene;

namespace {

// Takes the two taps from the menu to the cat list. The second button lies inside the pop-up the
// first one opens, so the order is fixed, and openCat expects to be called after this.
void openCatList(MenusScene& s) {
    s.tap("IllustbookButton");
    s.tap("IllustbookPopup/IllustbookContent/CatListButton");
}

// Scrolls the cat's row into place before the tap. The integer division groups cats by four, so
// cat 3 gives position 0 and cat 5 gives position 1. The tap itself uses num directly, as the
// list's children stand in cat order. The list must already be open.
void openCat(MenusScene& s, int num) {
    ScrollList& list = *s.find("IllustbookPopup/CatScroll/CatView")->getComponent<ScrollList>();
    s.scrollTo(list, num / 4);
    s.tap(s.sm().CatContent->child(static_cast<size_t>(num)));
}

// Collects the first-tier lines of a cat for membership checks, since a test can't know which of
// them the pop-up will show. num indexes the cat data unchecked, so it must be below the number of
// cats.
std::set<std::string> tier1(int num) {
    const auto& lines = PlayerData::getCatData()[static_cast<size_t>(num)].logLv1;
    return {lines.begin(), lines.end()};
}

}  // namespace

TEST(CatBook, NewPlayerListShowsNicknamesEmptyBarsAndCount) {
    MenusScene s("catbook_new");
    s.start();
    plat::SceneObject* content = s.sm().CatContent.get();
    // Fatal on purpose: the loop below indexes twenty children, so a shorter list has to stop the
    // test here.
    ASSERT_EQ(content->childCount(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        plat::SceneObject* entry = content->child(i);
        EXPECT_EQ(MenusScene::text(entry->child("NameText")), PlayerData::getCatData()[i].getNickname());
        const plat::Bar* bar = entry->child("Slider")->getComponent<plat::Bar>();
        EXPECT_FLOAT_EQ(bar->maxValue(), 2000.f);
        EXPECT_FLOAT_EQ(bar->value(), 0.f);
        EXPECT_EQ(menus::picturePath(entry->child("Image")), "Images/Cat/Portrait/cat" + std::to_string(i));
    }
    // This and the entries are read before the book is opened, so scene start alone must have
    // filled them.
    EXPECT_EQ(s.sm().TotalCatNumText->text, "사귄 친구 총 수 0/20");
    openCatList(s);
    EXPECT_TRUE(MenusScene::shown(s.sm().CatScroll.get()));
    EXPECT_FALSE(MenusScene::shown(s.sm().IllustbookContent.get()));
}

// Two scenes share one data directory. The first changes friendship and closes at the end of its
// block, and the second has to rebuild the count and the names from what was stored.
TEST(CatBook, CountLineAndNamesFollowBefriendedCats) {
    {
        MenusScene first("catbook_friends");
        first.start();
        PlayerData::getCats()[2].exp = 2000;
        PlayerData::getCats()[5].exp = 2000;
        PlayerData::getCats()[6].exp = 1999;
        // The edits were made after start, so a frame is run before the scene closes to let them
        // be stored.
        first.backend.runFrames(1);
    }
    MenusScene s("catbook_friends", MenusScene::Restart{});
    s.start();
    // Cats 2 and 5 stand exactly at 2000 and count. Cat 6 at 1999 is one point short, so it
    // doesn't count and keeps its nickname below.
    EXPECT_EQ(s.sm().TotalCatNumText->text, "사귄 친구 총 수 2/20");
    EXPECT_EQ(MenusScene::text(s.sm().CatContent->child(size_t{2})->child("NameText")), PlayerData::getCatData()[2].getName());
    EXPECT_EQ(MenusScene::text(s.sm().CatContent->child(size_t{6})->child("NameText")),
              PlayerData::getCatData()[6].getNickname());
}

TEST(CatBook, DetailPopupReadsCurrentValuesAndLinesOfTheTier) {
    MenusScene s("catbook_detail");
    s.start();
    openCatList(s);
    // Reading the journal also empties it. The clicks that opened the list are dropped here, which
    // leaves just the tap on the cat for the count below.
    s.journal();
    openCat(s, 3);
    EXPECT_EQ(MenusScene::count(s.journal(), "UIbut_click"), 1u);
    ASSERT_TRUE(MenusScene::shown(s.sm().CatIllustbookPopup.get()));
    EXPECT_EQ(s.sm().catNameText->text, PlayerData::getCatData()[3].getNickname());
    EXPECT_TRUE(tier1(3).count(s.sm().chatText->text)) << s.sm().chatText->text;
    EXPECT_FLOAT_EQ(s.sm().catSlider->maxValue(), 2000.f);

    // Friendship gained during the scene: the pop-up shows it, the list keeps its first values.
    PlayerData::getCats()[3].exp = 2000;
    s.tap("IllustbookPopup/CatIllustbookPopup/CloseDetailButton");
    EXPECT_FALSE(MenusScene::shown(s.sm().CatIllustbookPopup.get()));
    // Opening the pop-up again is what refreshes it. At 2000 the real name replaces the nickname
    // and the bar is full, while the list entry still carries the name it got at scene start.
    openCat(s, 3);
    EXPECT_EQ(s.sm().catNameText->text, PlayerData::getCatData()[3].getName());
    EXPECT_FLOAT_EQ(s.sm().catSlider->value(), 2000.f);
    EXPECT_EQ(MenusScene::text(s.sm().CatContent->child(size_t{3})->child("NameText")),
              PlayerData::getCatData()[3].getNickname());

    // Another cat replaces the figure and the targets of the line buttons.
    s.tap("IllustbookPopup/CatIllustbookPopup/CloseDetailButton");
    openCat(s, 5);
    s.backend.runFrames(1);
    // One child means the figure of cat 3 is gone and isn't left lying under that of cat 5.
    EXPECT_EQ(s.sm().catObj->childCount(), 1u);
    plat::SceneObject* figure = s.sm().catObj->child(size_t{0});
    EXPECT_EQ(figure->localPosition(), (plat::Vec2{-25.f, -25.f}));
    // A figure may come without an Emotion child. Where there is one, it has to start hidden.
    if (plat::SceneObject* emotion = figure->child("Emotion")) {
        EXPECT_FALSE(emotion->activeSelf());
    }
    s.journal();
    // Several taps, because one could hit a fitting line by luck. A button still bound to cat 3
    // would have eight chances to give itself away.
    for (int i = 0; i < 8; ++i) {
        s.tap("IllustbookPopup/CatIllustbookPopup/chatButton");
        EXPECT_TRUE(tier1(5).count(s.sm().chatText->text)) << s.sm().chatText->text;
    }
    // The figure is a second line button, so it must follow the change of cat too.
    s.tap(s.sm().catObj.get());
    EXPECT_TRUE(tier1(5).count(s.sm().chatText->text));
    EXPECT_TRUE(s.journal().empty()) << "the line buttons play nothing";
}

TEST(Tutorial, PagesInOrderAndTheRewardOnce) {
    MenusScene s("tutorial_pages");
    // Both flags are set before start, because the overlay with its skip question is expected as
    // soon as the scene is up.
    MenusScene::player().newPlayer = true;
    MenusScene::player().tutorial = false;
    s.start();
    plat::SceneObject* overlay = s.manager().tutorial.get();
    ASSERT_TRUE(MenusScene::shown(overlay));
    ASSERT_TRUE(MenusScene::shown(overlay->child("SkipPopup")));
    s.tap("Tutorial/SkipPopup/SeeTutorialButton");
    EXPECT_FALSE(MenusScene::shown(overlay->child("SkipPopup")));
    EXPECT_TRUE(MenusScene::shown(overlay->child(size_t{0})));
    EXPECT_EQ(MenusScene::text(overlay->child(size_t{0})->child("Caption")), "링을 톡! 터치하면 캔이 열려요.");
    // The pages are the overlay's first nineteen children, 0 to 18, so eighteen taps lead from the
    // first to the last. After each tap the inner loop checks all nineteen, which catches an old
    // page left showing as well as a new one missing.
    for (int page = 1; page <= 18; ++page) {
        s.tap("Tutorial/NextButton");
        for (int k = 0; k < 19; ++k) EXPECT_EQ(MenusScene::shown(overlay->child(static_cast<size_t>(k))), k == page) << page;
    }
    EXPECT_FALSE(MenusScene::shown(s.find("Tutorial/NextButton")) && s.find("Tutorial/NextButton")->activeInHierarchy());

    // The balances are taken just before Start, so the checks measure the reward alone: 3000 gold
    // and 20 diamonds.
    const int gold = MenusScene::player().Gold, dia = MenusScene::player().Dia;
    s.tap("Tutorial/StartButton");
    EXPECT_FALSE(MenusScene::shown(overlay));
    EXPECT_EQ(MenusScene::player().Gold, gold + 3000);
    EXPECT_EQ(MenusScene::player().Dia, dia + 20);
    EXPECT_TRUE(MenusScene::player().tutorial);
    EXPECT_FALSE(MenusScene::player().newPlayer);

    // Seen again from the help button: it resumes the play and pays nothing more.
    s.tap("MenuBar/TutorialButton");
    EXPECT_TRUE(MenusScene::shown(overlay));
    EXPECT_TRUE(MenusScene::shown(overlay->child(size_t{0})));
    s.tap("Tutorial/NextButton");
    s.tap("Tutorial/StartButton");
    EXPECT_EQ(MenusScene::player().Gold, gold + 3000);
    EXPECT_FALSE(MenusScene::shown(overlay));
}

// Skipping clears newPlayer but leaves tutorial false, and the reward goes by the latter. A player
// who skipped can therefore still earn it later from the help button.
TEST(Tutorial, SkipThenStartLaterPaysTheReward) {
    MenusScene s("tutorial_skip");
    MenusScene::player().newPlayer = true;
    MenusScene::player().tutorial = false;
    s.start();
    s.tap("Tutorial/SkipPopup/SkipButton");
    EXPECT_FALSE(MenusScene::shown(s.manager().tutorial.get()));
    EXPECT_FALSE(MenusScene::player().newPlayer);
    EXPECT_FALSE(MenusScene::player().tutorial);
    EXPECT_EQ(MenusScene::player().Gold, 0);

    s.tap("MenuBar/TutorialButton");
    // Two pages are enough: the reward doesn't depend on reaching the last one.
    s.tap("Tutorial/NextButton");
    s.tap("Tutorial/NextButton");
    s.tap("Tutorial/StartButton");
    EXPECT_EQ(MenusScene::player().Gold, 3000);
    EXPECT_EQ(MenusScene::player().Dia, 20);
    EXPECT_TRUE(MenusScene::player().tutorial);
}

namespace {

// Lists the active background pictures by child index in ascending order, so the result can be
// compared directly with a literal such as {0, 3}.
std::vector<size_t> visiblePictures(MenusScene& s) {
    std::vector<size_t> out;
    plat::SceneObject* bg = s.maps().background.get();
    for (size_t i = 0; i < bg->childCount(); ++i)
        if (bg->child(i)->activeSelf()) out.push_back(i);
    return out;
}

}  // namespace

TEST(Background, SavedMapAndTimeOfDayAtSceneStart) {
    MenusScene s("map_saved");
    MenusScene::player().curMap = 2;
    MenusScene::player().curDay = 1;
    s.start();
    // Map 2 at time 1 shows picture 5, which fits four pictures to a map: (2 - 1) * 4 + 1 = 5.
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{5}));
}

TEST(Background, ThreeStepsCloseTheDayOverTheMorning) {
    MenusScene s("map_cycle");
    s.start();
    MapManager& maps = s.maps();
    // Steps one and two each swap one picture for the next. The third sets the day back to 0 and
    // leaves picture 3 active together with the morning picture 0, hence two entries.
    const std::vector<std::vector<size_t>> after{{1}, {2}, {0, 3}};
    for (size_t step = 0; step < after.size(); ++step) {
        maps.changeBg(1);
        s.backend.runSeconds(2.0);   // a fade takes about 101 frames
        EXPECT_EQ(visiblePictures(s), after[step]) << step;
    }
    EXPECT_EQ(MenusScene::player().curDay, 0);
    // The finished fade leaves the alpha above 1, so this asks for more than 1 and not for
    // equality.
    EXPECT_GT(MapManager::pictureAlpha(*maps.bg1[3]), 1.f);
    maps.changeBg(1);
    s.backend.runSeconds(2.0);
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{1})) << "the next morning step hides the night";
}

TEST(Background, ContinueAfterGameOverGoesBackToTheFirstMorning) {
    MenusScene s("map_continue");
    MenusScene::player().curDay = 2;
    MenusScene::player().Life = 0;
    // Exactly the price of the gold continue, so the tap below goes through.
    MenusScene::player().Gold = 500;
    MenusScene::player().stage = 8;
    s.start();
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{2}));
    s.backend.runFrames(2);
    ASSERT_TRUE(MenusScene::shown(s.control().GameOverPopup.get()));
    s.tap(s.control().AdButton.get());
    EXPECT_EQ(MenusScene::player().curDay, 0);
    EXPECT_EQ(MenusScene::player().curMap, 1);
    // Checked straight after the tap: the return to the first morning is a direct switch and
    // doesn't wait for a fade.
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{0}));
}

TEST(Background, ResetDuringAFadeLeavesTheMorningShowing) {
    MenusScene s("map_reset_fade");
    s.start();
    s.maps().changeBg(1);
    // Ten frames out of about 101 leave the fade well under way when the reset comes.
    s.backend.runFrames(10);
    s.maps().resetDay();
    // Long enough for a surviving fade to run out. Had the reset not stopped it, picture 1 would
    // be showing by now.
    s.backend.runSeconds(2.0);
    EXPECT_EQ(visiblePictures(s), (std::vector<size_t>{0}));
    // The morning picture must also be back at full alpha, with nothing left of the broken-off
    // fade.
    EXPECT_FLOAT_EQ(MapManager::pictureAlpha(*s.maps().bg1[0]), 1.f);
}
