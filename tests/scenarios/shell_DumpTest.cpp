// The driver's view of the shell: its dump sections, and every picture the scenes ask for exists.
#include "scenarios/ShellScene.h"

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "play/MainGameControl.h"
#include "platform/Log.h"
#include "platform/headless/Driver.h"
#include "state/SaveCodec.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using shelltest::ShellScene;

// Loads each scene and searches the log for the phrase "missing picture". The check goes by text,
// so the phrase here has to match the wording of the logged message.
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
    // One press, which is the ButtonNum of 1 expected in the dump.
    s.click("Canvas/NextButton");
    // The driver works on the test's own world and backend, so it sees the clicks made through s,
    // and the same driver serves the second dump after the scene change.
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
    // Set before the leaderboard is opened, because this is the score sent: scores must hold the
    // single entry 12.
    ShellScene::player().bestCan = 12;
    s.click("LeaderboardButton");
    // Answers go out in the order of the requests. The sign-in begun by the scene is still waiting
    // when the button asks for its own, so two are needed before the score is sent.
    s.services->answerNext(true);    // the automatic sign-in
    s.services->answerNext(true);    // the leaderboard's sign-in
    s.backend.runFrames(1);
    // A fresh stream, so that the parser gets the second dump alone and not both texts in a row.
    std::ostringstream out2;
    ASSERT_EQ(driver.runScriptText("dump\n", out2, err), plat::Driver::kOk) << err.str();
    auto game = plat::Json::parse(out2.str());
    ASSERT_TRUE(game) << out2.str();
    // The key stays in the dump with a null value, so find() gives a pointer that can be followed
    // even without an intro.
    EXPECT_TRUE(game->find("intro")->isNull());   // no intro in the play scene
    const plat::Json* options = game->find("options");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->find("vibrate")->asBool(), ShellScene::option().vib);
    EXPECT_EQ(options->find("uiGuide")->asBool(), ShellScene::option().uiGuide);
    EXPECT_TRUE(options->find("bgmVol")->isNumber());
    const plat::Json* ads = game->find("ads");
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->find("canShowAD")->asBool());
    // No video has been played, so no cool-down is filling the button and no reward text exists
    // yet.
    EXPECT_EQ(ads->find("fillAmount")->asNumber(), 0.0);
    EXPECT_FALSE(ads->find("bannerShown")->asBool());
    EXPECT_TRUE(ads->find("rewardText")->isNull());
    const plat::Json* services = game->find("services");
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->find("nAchievement")->asInt(), 0);
    EXPECT_EQ(services->find("achievementReports")->asInt(), 0);
    ASSERT_EQ(services->find("scores")->size(), 1u);
    EXPECT_EQ(services->find("scores")->at(0).asInt(), 12);
    // The coupon is not part of any dump, neither the code nor its hash.
    EXPECT_EQ(out2.str().find("MEOWMEOWTREATSFORALL"), std::string::npos);
    EXPECT_EQ(out2.str().find(GameSettings::current().couponHash), std::string::npos);
}

namespace {

// Runs a one-line script and parses its output. The checks are EXPECT because ASSERT cannot be
// used in a function that returns a value; a failed parse yields an empty Json. Each call also
// moves the log section on: warnings in this dump are absent from the next.
plat::Json dumpNow(plat::Driver& driver) {
    std::ostringstream out, err;
    EXPECT_EQ(driver.runScriptText("dump\n", out, err), plat::Driver::kOk) << err.str();
    auto j = plat::Json::parse(out.str());
    EXPECT_TRUE(j) << out.str();
    return j ? *j : plat::Json();
}

// The configured identifiers and the coupon's hash and salt: settings, never shown in a dump.
std::vector<std::string> configuredSecrets() {
    // Read from the current settings rather than written out here, so the search follows whatever
    // values are configured.
    const GameSettings& g = GameSettings::current();
    return {g.couponHash,       g.couponSalt,    g.adsApplicationId, g.rewardedAdUnitId,
            g.bannerAdUnitId,   g.leaderboardId, g.achievementId,    g.achievement2Id};
}

// Messages of the dump's log lines in order, without their levels. A dump with no log section also
// gives an empty list, so a test that needs the section asserts it separately.
std::vector<std::string> warningMessages(const plat::Json& dump) {
    std::vector<std::string> out;
    const plat::Json* log = dump.find("log");
    const plat::Json* lines = log ? log->find("lines") : nullptr;
    if (!lines) return out;
    for (size_t i = 0; i < lines->size(); ++i) out.push_back(lines->at(i).find("message")->asString());
    return out;
}

// Matches part of a line, so a test can look for "playerInfo.dat" inside a longer message. An
// empty list gives false.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// Uses the ads, sign-in, achievements, leaderboard and banner before the second dump, so that the
// sections have something to report when the identifiers are searched for.
TEST(ShellDump, NoIdentifierInAnySection) {
    ShellScene s("dump-identifiers");
    plat::Driver driver(s.world, s.backend);
    s.load();
    std::vector<std::string> dumps{dumpNow(driver).dump()};

    ShellScene::returningPlayer();
    ShellScene::player().bestCan = 12;
    s.world.loadSceneNow("GameScene");
    s.backend.runFrames(1);
    s.services->answerNext(true);   // the automatic sign-in
    s.click("AchievementButton");
    s.click("AchievementPopup/Dialog/WelcomeAchievementButton");
    s.click("AchievementPopup/Dialog/LostTinlarkAchievementButton");
    // One answer for each achievement button pressed above. Both are given before the leaderboard
    // opens, so the next answer goes to its sign-in.
    s.services->answerNext(true);
    s.services->answerNext(true);
    s.click("AchievementPopup/Dialog/AchievementCloseButton");
    s.click("LeaderboardButton");
    s.services->answerNext(true);   // the leaderboard's sign-in
    s.backend.runFrames(1);
    s.services->answerNext(true);   // the report
    // Puts an ad warning into the log section, so that the search covers its lines too.
    s.ads->fireFailedToLoad("No fill");
    s.backend.runFrames(1);
    // Opens the dialog that brings up the banner; bannerShown is expected to be true below.
    s.find("GameManager")->getComponent<MainGameControl>()->showGameOver();
    s.backend.runFrames(1);
    const plat::Json game = dumpNow(driver);
    dumps.push_back(game.dump());

    for (const std::string& d : dumps)
        for (const std::string& secret : configuredSecrets()) EXPECT_EQ(d.find(secret), std::string::npos) << secret;

    // What the services section says instead: how many reports, and which of the two.
    const plat::Json* services = game.find("services");
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->find("nAchievement")->asInt(), 2);
    ASSERT_NE(services->find("achievementReports"), nullptr);
    EXPECT_EQ(services->find("achievementReports")->asInt(), 2);
    // The two achievements appear by position, "first" and "second", in place of their configured
    // identifiers.
    EXPECT_EQ(services->find("achievements")->dump(), R"(["first","second"])");
    EXPECT_TRUE(game.find("ads")->find("bannerShown")->asBool());
}

TEST(ShellDump, LogSectionHasTheWarningsSinceThePreviousDump) {
    ShellScene s("dump-log");
    // A profile that does not decode: set aside at the stores' start, with a warning.
    std::filesystem::create_directories(s.dataDir());
    // Has to be on disk before load() starts the stores. The directory is made first because
    // ofstream does not create one, and the temporary stream closes at the end of the statement.
    std::ofstream(s.dataDir() + state::kPlayerFile) << "not a save file";
    plat::Driver driver(s.world, s.backend);
    s.load();
    const plat::Json first = dumpNow(driver);
    ASSERT_NE(first.find("log"), nullptr);
    EXPECT_TRUE(anyContains(warningMessages(first), "playerInfo.dat")) << first.find("log")->dump();
    // Nothing was left out, so the lines checked next are the complete set for this dump.
    EXPECT_EQ(first.find("log")->find("dropped")->asInt(), 0);
    for (size_t i = 0; i < first.find("log")->find("lines")->size(); ++i) {
        const std::string level = first.find("log")->find("lines")->at(i).find("level")->asString();
        EXPECT_TRUE(level == "warning" || level == "error") << level;
    }

    // Only what came since: the failed load, not the set-aside file again; info lines stay out.
    ShellScene::returningPlayer();
    s.world.loadSceneNow("GameScene");
    s.backend.runFrames(1);
    s.ads->fireFailedToLoad("No fill");
    s.backend.runFrames(1);
    plat::logInfo("an info line");
    // Taking this dump uses up its warnings: the one taken right after it, with nothing logged
    // between, must be empty.
    const auto second = warningMessages(dumpNow(driver));
    EXPECT_TRUE(anyContains(second, "rewarded video failed to load: No fill"));
    EXPECT_FALSE(anyContains(second, "playerInfo.dat"));
    EXPECT_FALSE(anyContains(second, "an info line"));
    EXPECT_TRUE(warningMessages(dumpNow(driver)).empty());
}

TEST(ShellDump, LogSectionBoundsItsLinesAndCountsTheRest) {
    ShellScene s("dump-log-many");
    plat::Driver driver(s.world, s.backend);
    s.load();
    // Discards the warnings of the load. Without this they would add to the count and the 5
    // expected below would not be exact.
    dumpNow(driver);
    // Five more than a dump holds: kDumpedLogLines of them are listed and the other 5 are counted
    // in dropped.
    for (size_t i = 0; i < plat::Driver::kDumpedLogLines + 5; ++i) plat::logWarning("warning " + std::to_string(i));
    const plat::Json d = dumpNow(driver);
    ASSERT_NE(d.find("log"), nullptr);
    EXPECT_EQ(d.find("log")->find("lines")->size(), plat::Driver::kDumpedLogLines);
    EXPECT_EQ(d.find("log")->find("dropped")->asInt(), 5);
}

// Goes through the command line and runHeadless instead of a test scene, handing over log records
// made before the run.
TEST(ShellDump, HeadlessRunShowsTheLinesWrittenBeforeIt) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "shell_dump-log-earlier";
    // Clears what an earlier run of the test left, so that the data directory starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "s.txt";
    // The temporary stream closes at the end of this statement, so the script is complete when the
    // run reads it.
    std::ofstream(script) << "frames 1\ndump\n";
    // Kept in named strings because argv holds bare pointers into them; a temporary would be gone
    // before parse() reads it.
    const std::string data = (dir / "data").string();
    const std::string scriptPath = script.string();
    const char* argv[] = {"catcounter", "--headless", "--data-dir", data.c_str(), "--script", scriptPath.c_str()};
    std::string error;
    // The 6 is the number of entries in argv, program name included, and must change with them.
    auto cl = CommandLine::parse(6, argv, error);
    ASSERT_TRUE(cl) << error;
    std::ostringstream out, err;
    const std::vector<plat::LogRecord> earlier{{plat::LogLevel::Warning, "settings: a line refused"},
                                               {plat::LogLevel::Info, "settings: read"}};
    ASSERT_EQ(runHeadless(*cl, out, err, earlier), 0) << err.str();
    // The dump is a single line of JSON, so the text up to the first line break is enough to
    // parse.
    auto j = plat::Json::parse(out.str().substr(0, out.str().find('\n')));
    ASSERT_TRUE(j) << out.str();
    const auto lines = warningMessages(*j);
    EXPECT_TRUE(anyContains(lines, "settings: a line refused"));
    EXPECT_FALSE(anyContains(lines, "settings: read"));
}

TEST(ShellDump, QuestsSectionHasOneShapeInEveryScene) {
    ShellScene s("dump-quests");
    plat::Driver driver(s.world, s.backend);
    s.load();
    // Taken before the play scene loads, to compare a scene without the quest list against one
    // with it.
    const plat::Json title = dumpNow(driver);
    ShellScene::returningPlayer();
    s.world.loadSceneNow("GameScene");
    s.backend.runFrames(1);
    const plat::Json game = dumpNow(driver);
    for (const plat::Json* d : {&title, &game}) {
        const plat::Json* quests = d->find("quests");
        ASSERT_NE(quests, nullptr);
        ASSERT_TRUE(quests->isArray()) << quests->dump();
        // The same 31 entries are expected in both scenes, so this number has to follow the quest
        // table when quests are added or removed.
        EXPECT_EQ(quests->size(), 31u);
    }
    // The play scene's list rows are a section of their own.
    ASSERT_NE(game.find("questList"), nullptr);
    EXPECT_TRUE(game.find("questList")->isArray());
    EXPECT_GT(game.find("questList")->size(), 0u);
}
