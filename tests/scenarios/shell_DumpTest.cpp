// The driver's view of the shell: its dump sections, and every picture the scenes ask for exists.
#include "ShellScene.h"

#include "platform/Log.h"
#include "platform/headless/Driver.h"

#include <sstream>

using shelltest::ShellScene;

TEST(ShellScenes, EveryPictureTheScenesNameExists) {
    for (const char* scene : {"Title", "TinlarkNIntro", "GameScene"}) {
        SCOPED_TRACE(scene);
        plat::Log::resetOnce();
        ShellScene s(std::string("pictures-") + scene);
        ShellScene::returningPlayer();
        s.load(scene);
        for (const auto& l : s.backend.logs) EXPECT_EQ(l.message.find("missing picture"), std::string::npos) << l.message;
    }
}

TEST(ShellDump, SectionsDescribeTheIntroOptionsAdsAndServices) {
    ShellScene s("dump");
    s.load("TinlarkNIntro");
    s.click("Canvas/NextButton");
    plat::Driver driver(s.world, s.backend);
    std::ostringstream out, err;
    ASSERT_EQ(driver.runScriptText("dump\n", out, err), plat::Driver::kOk) << err.str();
    auto intro = plat::Json::parse(out.str());
    ASSERT_TRUE(intro) << out.str();
    ASSERT_NE(intro->find("intro"), nullptr);
    EXPECT_EQ(intro->find("intro")->find("ButtonNum")->asInt(), 1);
    EXPECT_EQ(intro->find("intro")->find("DeathNum")->asInt(), 0);
    EXPECT_TRUE(intro->find("intro")->find("GetoutHear")->isString());

    ShellScene::returningPlayer();
    s.world.loadSceneNow("GameScene");
    s.backend.runFrames(1);
    ShellScene::player().bestCan = 12;
    s.click("LeaderboardButton");
    s.services->answerNext(true);    // the automatic sign-in
    s.services->answerNext(true);    // the leaderboard's sign-in
    s.backend.runFrames(1);
    std::ostringstream out2;
    ASSERT_EQ(driver.runScriptText("dump\n", out2, err), plat::Driver::kOk) << err.str();
    auto game = plat::Json::parse(out2.str());
    ASSERT_TRUE(game) << out2.str();
    EXPECT_TRUE(game->find("intro")->isNull());   // no intro in the play scene
    const plat::Json* options = game->find("options");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->find("vibrate")->asBool(), ShellScene::option().vib);
    EXPECT_EQ(options->find("uiGuide")->asBool(), ShellScene::option().uiGuide);
    EXPECT_TRUE(options->find("bgmVol")->isNumber());
    const plat::Json* ads = game->find("ads");
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->find("canShowAD")->asBool());
    EXPECT_EQ(ads->find("fillAmount")->asNumber(), 0.0);
    EXPECT_FALSE(ads->find("bannerShown")->asBool());
    EXPECT_TRUE(ads->find("rewardText")->isNull());
    const plat::Json* services = game->find("services");
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->find("nAchievement")->asInt(), 0);
    ASSERT_EQ(services->find("scores")->size(), 1u);
    EXPECT_EQ(services->find("scores")->at(0).asInt(), 12);
    // The coupon is not part of any dump, neither the code nor its hash.
    EXPECT_EQ(out2.str().find("MEOWMEOWTREATSFORALL"), std::string::npos);
    EXPECT_EQ(out2.str().find(GameSettings::current().couponHash), std::string::npos);
}
