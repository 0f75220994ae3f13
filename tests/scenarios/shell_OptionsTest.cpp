// The options panel of the play scene: the coupon box, the two switch pairs, holding play while
// the panel is open, and the back key's quit pop-up.
#include "scenarios/ShellScene.h"

#include "menus/SystemManager.h"
#include "play/MainGameControl.h"
#include "platform/InputField.h"
#include "options/GameManager.h"

#include <string>
#include <vector>

using shelltest::ShellScene;

namespace {

// Both paths start at OptionPopup, but the coupon box is a sibling of Panel and not its child, so
// a widget's path must be built from the right one of the two.
constexpr const char* kPanel = "OptionPopup/Panel";
constexpr const char* kCouponDialog = "OptionPopup/CouponBox/Dialog";
// The code whose hash assets/settings.ini ships (tests may know it; the game never does).
constexpr const char* kShippedCoupon = "MEOWMEOWTREATSFORALL";

MainGameControl& control(ShellScene& s) { return *s.find("GameManager")->getComponent<MainGameControl>(); }

// Returns -1 when no item has this name. An unknown name would read -1 before and after, which
// passes the cases expecting no gain; the case expecting a gain of 1 catches it, because -1 is not
// 0.
int possession(const char* name) {
    for (const Items& i : ItemData::getInventoryItem())
        if (i.name == name) return i.possession;
    return -1;
}

// The ASSERT needs a void function, and when it fails it leaves only this helper: the calling test
// still runs its next line.
void openOptions(ShellScene& s) {
    s.click("OptionButton");
    ASSERT_TRUE(s.shown("OptionPopup"));
}

// Leaves both the panel and the coupon box open after confirming, so a caller can still read the
// input field or press the box's close button. It opens the panel itself, so it is meant for a
// scene where the panel is closed.
void enterCoupon(ShellScene& s, const std::string& code) {
    openOptions(s);
    s.click(std::string(kPanel) + "/CouponButton");
    ASSERT_TRUE(s.shown("OptionPopup/CouponBox"));
    s.type(std::string(kCouponDialog) + "/CouponInput", code);
    s.click(std::string(kCouponDialog) + "/CouponConfirmButton");
}

}  // namespace

TEST(ShellCoupon, RedeemsOnceAndOnlyForTheExactCode) {
    struct Case {
        const char* what;
        std::string typed;
        bool usedBefore;
        // Gains are differences from the counts read after loading, so the cases don't depend on
        // what a returning player starts with. treatGain applies to each of the three treats.
        int goldGain, diaGain, treatGain;
        bool message;
    };
    const std::string code = kShippedCoupon;
    std::string lower = code;
    // This shift holds only for the letters A to Z, which is all the code contains: 'M' is 77, and
    // 77 - 65 + 97 gives 109, 'm'.
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    // Only a used code brings up a message; a wrong or empty one changes nothing and says nothing.
    // The second redemption doesn't rely on the first row, since every row gets a new scene and
    // sets the used flag itself.
    const Case cases[] = {
        {"first redemption", code, false, 1000, 50, 1, false},
        {"second redemption", code, true, 0, 0, 0, true},
        {"lower case", lower, false, 0, 0, 0, false},
        {"empty", "", false, 0, 0, 0, false},
        {"one letter short", code.substr(0, 19), false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellScene s(std::string("coupon-") + c.what);
        ShellScene::returningPlayer();
        s.load("GameScene");
        Player& p = ShellScene::player();
        // Set after the load and before the code is entered, so the confirm button meets exactly
        // the state the row asks for.
        p.coupon.set(0, c.usedBefore);
        const int gold = p.Gold, dia = p.Dia;
        const int treats[] = {possession("GoldChuhr"), possession("GoldChuhr2"), possession("GreatChuhr")};

        enterCoupon(s, c.typed);

        EXPECT_EQ(p.Gold, gold + c.goldGain);
        EXPECT_EQ(p.Dia, dia + c.diaGain);
        EXPECT_EQ(possession("GoldChuhr"), treats[0] + c.treatGain);
        EXPECT_EQ(possession("GoldChuhr2"), treats[1] + c.treatGain);
        EXPECT_EQ(possession("GreatChuhr"), treats[2] + c.treatGain);
        // The flag ends up set if it was set before or if this entry paid out. A wrong code must
        // leave it clear, or the player would lose the real redemption.
        EXPECT_EQ(p.coupon[0], c.usedBefore || c.goldGain > 0);
        EXPECT_EQ(s.shown("popPopup"), c.message);
        if (c.message) {
            EXPECT_EQ(s.text("popPopup/Text"), "이미 사용한 쿠폰입니다.");
        }
        // The box keeps what was typed; nothing else reads it.
        EXPECT_EQ(s.find(std::string(kCouponDialog) + "/CouponInput")->getComponent<plat::InputField>()->text, c.typed);
        if (c.treatGain > 0) {
            // The store's counts and the play-screen treat buttons follow at once.
            EXPECT_EQ(s.text("ItemButton2/Text"), std::to_string(possession("GoldChuhr")));
            EXPECT_EQ(s.text("ItemButton3/Text"), std::to_string(possession("GoldChuhr2")));
            EXPECT_EQ(s.text("ItemButtonDiaCh/Text"), std::to_string(possession("GreatChuhr")));
        }
        if (c.message) {
            s.backend.runSeconds(1.2);   // the message lasts a second
            EXPECT_FALSE(s.shown("popPopup"));
        }
    }
}

TEST(ShellCoupon, TheFieldTakesTwentyLettersAndALongerPasteKeepsItsFirstTwenty) {
    const std::string code = kShippedCoupon;
    // The pasted cases need the code to fill the field exactly. With a shorter code, the cut after
    // twenty letters would keep part of the second copy and the redemption would fail.
    ASSERT_EQ(code.size(), 20u);
    struct Case {
        const char* what;
        std::vector<std::string> typed;   // one paste or keystroke each
        std::string kept;
        bool redeems;
    };
    const Case cases[] = {
        {"the code pasted twice", {code + code}, code, true},
        {"the code pasted with a note after it", {code + " (event coupon)"}, code, true},
        {"the code typed, then more keys", {code, "X", "YZ"}, code, true},
        {"letters typed one by one past the limit", {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY"}, "ABCDEFGHIJKLMNOPQRST", false},
        {"wide letters", {std::string(40, 'W')}, std::string(20, 'W'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellScene s(std::string("coupon-limit-") + c.what);
        ShellScene::returningPlayer();
        s.load("GameScene");
        const int gold = ShellScene::player().Gold;
        openOptions(s);
        s.click(std::string(kPanel) + "/CouponButton");
        const std::string field = std::string(kCouponDialog) + "/CouponInput";
        // Each string arrives as its own input, so the limit has to hold for the text built up so
        // far: ten letters and ten more make 20, and the five of "UVWXY" then add nothing.
        for (const std::string& t : c.typed) s.type(field, t);
        const plat::InputField& input = *s.find(field)->getComponent<plat::InputField>();
        EXPECT_EQ(input.characterLimit, 20u);
        EXPECT_EQ(input.text, c.kept);
        s.click(std::string(kCouponDialog) + "/CouponConfirmButton");
        // A row that redeems pays 1000 once, even where the code was pasted twice, since the kept
        // text holds one copy.
        EXPECT_EQ(ShellScene::player().Gold, gold + (c.redeems ? 1000 : 0));
    }
}

TEST(ShellCoupon, TheCodeComesFromTheSettings) {
    ShellScene s("coupon-setting");
    // Replaces the hash but keeps the salt, and does so before the scene loads. From here on the
    // shipped code is just another wrong code.
    GameSettings::current().couponHash = GameSettings::couponHashOf(GameSettings::current().couponSalt, "PURRPURRPURRPURRPURR");
    ShellScene::returningPlayer();
    s.load("GameScene");
    const int gold = ShellScene::player().Gold;
    enterCoupon(s, kShippedCoupon);
    EXPECT_EQ(ShellScene::player().Gold, gold);
    // Closing the box empties the field, so the second code below starts from an empty input and
    // isn't cut off by letters left from the first.
    s.click(std::string(kCouponDialog) + "/CouponCloseButton");
    EXPECT_FALSE(s.shown("OptionPopup/CouponBox"));
    EXPECT_EQ(s.find(std::string(kCouponDialog) + "/CouponInput")->getComponent<plat::InputField>()->text, "");
    // The panel is still open at this point, so the steps are spelled out here instead of calling
    // enterCoupon, which would press the option button again.
    s.click(std::string(kPanel) + "/CouponButton");
    s.type(std::string(kCouponDialog) + "/CouponInput", "PURRPURRPURRPURRPURR");
    s.click(std::string(kCouponDialog) + "/CouponConfirmButton");
    EXPECT_EQ(ShellScene::player().Gold, gold + 1000);
    // Looks for the fragment and not the whole code, so a log line that holds only part of the
    // typed text fails too.
    for (const auto& line : s.backend.logs) EXPECT_EQ(line.message.find("PURR"), std::string::npos) << line.message;
}

// vibOn turns vibration off and vibOff turns it on, while uiGuideOn and uiGuideOff do what they
// say. Making the two pairs alike would break this test.
TEST(ShellSwitches, VibrationPairIsWiredTheOtherWayRoundFromTheGuidePair) {
    ShellScene s("switches");
    ShellScene::returningPlayer();
    // The two settings start opposite, on and off, so the first press of each pair has to change a
    // value and can't pass by doing nothing.
    ShellScene::option().vib = true;
    ShellScene::option().uiGuide = false;
    s.load("GameScene");
    GameManager& gm = *GameManager::gameManager;
    EXPECT_TRUE(gm.vibrate);
    EXPECT_FALSE(gm.uiGuide);
    // The "Image" children tell how each setting stood at the start: hidden when on.
    for (const char* sw : {"vibOn", "vibOff"}) EXPECT_FALSE(s.find(std::string(kPanel) + "/" + sw + "/Image")->activeSelf()) << sw;
    for (const char* sw : {"uiGuideOn", "uiGuideOff"}) EXPECT_TRUE(s.find(std::string(kPanel) + "/" + sw + "/Image")->activeSelf()) << sw;

    openOptions(s);
    s.click(std::string(kPanel) + "/vibOn");
    EXPECT_FALSE(ShellScene::option().vib);
    // Each press must change both the saved option and the running game's copy; checking one alone
    // would miss the two drifting apart.
    EXPECT_FALSE(gm.vibrate);
    s.click(std::string(kPanel) + "/vibOff");
    EXPECT_TRUE(ShellScene::option().vib);
    EXPECT_TRUE(gm.vibrate);

    for (plat::SceneObject* can : control(s).canDisplays())
        if (can && can->child("TouchUI")) {
            EXPECT_FALSE(can->child("TouchUI")->activeSelf());
        }
    s.click(std::string(kPanel) + "/uiGuideOn");
    EXPECT_TRUE(ShellScene::option().uiGuide);
    EXPECT_TRUE(gm.uiGuide);
    // The loop skips empty entries and displays without a TouchUI child, so it could pass without
    // checking anything. The count proves that at least one guide was seen.
    int guides = 0;
    for (plat::SceneObject* can : control(s).canDisplays())
        if (can && can->child("TouchUI")) {
            ++guides;
            EXPECT_TRUE(can->child("TouchUI")->activeSelf()) << can->name();
        }
    EXPECT_GT(guides, 0);
    s.click(std::string(kPanel) + "/uiGuideOff");
    EXPECT_FALSE(ShellScene::option().uiGuide);
    // The switch handlers leave the "Image" children as the start put them.
    EXPECT_TRUE(s.find(std::string(kPanel) + "/uiGuideOn/Image")->activeSelf());
}

TEST(ShellQuit, BackKeyOffersToQuitAndConfirmQuits) {
    ShellScene s("quit");
    ShellScene::returningPlayer();
    s.load("GameScene");
    EXPECT_FALSE(s.shown("QuitPopup"));
    s.backend.backKey();
    // The key press is handled in a frame, so one has to run before the pop-up can be looked for.
    s.backend.runFrames(1);
    ASSERT_TRUE(s.shown("QuitPopup"));
    s.click("QuitPopup/Dialog/QuitCancelButton");
    EXPECT_FALSE(s.shown("QuitPopup"));
    EXPECT_FALSE(s.world.app().quitRequested());

    // The second press shows that cancelling only closed the pop-up and that the back key can open
    // it again.
    s.backend.backKey();
    s.backend.runFrames(1);
    s.click("QuitPopup/Dialog/QuitConfirmButton");
    EXPECT_TRUE(s.world.app().quitRequested());
}

TEST(ShellOptions, OpenPanelHoldsPlayAndClosingResumesIt) {
    // Opened mid-serving, and opened before the first serving is dealt (the stage loop goes on
    // dealing while the panel is open; the hold keeps the new serving from playing).
    for (const bool midServing : {true, false}) {
        SCOPED_TRACE(midServing ? "mid-serving" : "before the first serving");
        ShellScene s(midServing ? "hold-mid" : "hold-early");
        ShellScene::returningPlayer();
        s.load("GameScene");
        MainGameControl& c = control(s);
        if (midServing) {
            // The condition needs both a dealt can and running play, so the panel opens in the
            // middle of a serving. The other case skips this wait.
            ASSERT_TRUE(s.runUntil([&] { return c.servedCan() != 0 && c.playRunning(); }, 10.0));
        }
        // All three values are read before the panel opens, and any change in them after the wait
        // means play went on behind it.
        const int life = ShellScene::player().Life;
        const int served = ShellScene::player().catNum;
        const int opened = ShellScene::player().curCan;

        openOptions(s);
        // Long enough for the paw to come down and steal the can if play went on.
        s.backend.runSeconds(20.0);
        EXPECT_FALSE(c.playRunning());
        EXPECT_FALSE(c.pinataClockRunning());
        EXPECT_EQ(ShellScene::player().Life, life);
        EXPECT_EQ(ShellScene::player().catNum, served);
        EXPECT_EQ(ShellScene::player().curCan, opened);

        s.click(std::string(kPanel) + "/OptionCloseButton");
        EXPECT_FALSE(s.shown("OptionPopup"));
        // In the early case this also shows that a serving dealt during the hold starts to play
        // once the panel closes.
        EXPECT_TRUE(s.runUntil([&] { return c.playRunning(); }, 2.0));
    }
}
