// The settings file: the shipped defaults, the layers over them, and lines that cannot be used,
// which are logged (never with a secret value) and change nothing.
#include "app/Settings.h"

#include "platform/Log.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        // setSink hands back the sink it replaces. The lambda holds this object's address, so the
        // capture must not be copied or moved while installed; each message is copied because a
        // string_view does not own its text.
        previous_ = plat::Log::setSink([this](plat::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    // Restoring the old sink stops later messages from reaching the destroyed lines. Captures that
    // nest must end in reverse order, which scopes give.
    ~LogCapture() { plat::Log::setSink(std::move(previous_)); }
    std::vector<std::string> lines;
    bool any(const std::string& sub) const {
        for (const auto& l : lines)
            if (l.find(sub) != std::string::npos) return true;
        return false;
    }

private:
    plat::Log::Sink previous_;
};

// Creates missing parent directories first, since ofstream does not, and writes in binary so the
// line ends stay as given.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Sets an environment variable for the scope (restoring what was there).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change below, because setenv may invalidate the pointer getenv
        // returned. had_ tells a variable that was set but empty from one that was not set, so
        // each is restored as it was.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        // A null value removes the variable for the scope.
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
        else ::unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

}  // namespace

TEST(Settings, ShippedFileHoldsExactlyTheBuiltInDefaults) {
    LogCapture log;
    Settings s;
    ASSERT_TRUE(s.applyFile(plat::Resources::defaultAssetsDir() + "/settings.ini", true));
    // The file is applied over the built-in values and must leave them equal, so a default changed
    // in just one of the two places fails here.
    EXPECT_EQ(s, Settings{});
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // The shipped file holds the hash of the code, never the code.
    EXPECT_TRUE(s.game.couponMatches("MEOWMEOWTREATSFORALL"));
    // The code is compared with its case: the same letters in lower case do not match.
    EXPECT_FALSE(s.game.couponMatches("meowmeowtreatsforall"));
    std::ifstream shipped(plat::Resources::defaultAssetsDir() + "/settings.ini");
    const std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("MEOWMEOWTREATSFORALL"), std::string::npos);
    EXPECT_FLOAT_EQ(s.game.coolTime, 60.f);
}

TEST(Settings, EveryKeyIsRead) {
    Settings s;
    // One text covers the spellings the parser accepts: both comment marks, a quoted value, an
    // equals sign without spaces, section and key names in another case, and yes or on for true.
    s.applyText(R"(
# a comment
; another
[coupon]
code = ABCDEFGHIJKLMNOPQRST
[ads]
application_id = app-1
rewarded_unit_id = "unit/rewarded"
banner_unit_id=unit/banner
cool_time = 2.5
fail_to_load = yes
video_seconds = 1
[GAME_SERVICES]
Leaderboard_Id = board
achievement_id = ach1
achievement_2_id = ach2
sign_in_fails = on
server = http://127.0.0.1:8650
)",
                "test");
    EXPECT_TRUE(s.game.couponMatches("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(s.game.adsApplicationId, "app-1");
    EXPECT_EQ(s.game.rewardedAdUnitId, "unit/rewarded");
    EXPECT_EQ(s.game.bannerAdUnitId, "unit/banner");
    EXPECT_FLOAT_EQ(s.game.coolTime, 2.5f);
    EXPECT_TRUE(s.desktop.adsFailToLoad);
    EXPECT_FLOAT_EQ(s.desktop.adVideoSeconds, 1.f);
    EXPECT_EQ(s.game.leaderboardId, "board");
    EXPECT_EQ(s.game.achievementId, "ach1");
    EXPECT_EQ(s.game.achievement2Id, "ach2");
    EXPECT_TRUE(s.desktop.signInFails);
    EXPECT_EQ(s.desktop.gameServicesServer, "http://127.0.0.1:8650");
}

TEST(Settings, TheServicesServerIsABaseUrlOrNothing) {
    struct Case {
        const char* value;
        bool taken;
    };
    // Taken are http or https with a host, an optional port and a closing slash; an empty value is
    // taken too and clears the server. Refused are another or no scheme, a user name, a query, an
    // empty host, a space, and ports outside 1 to 65535 such as 0 and 99999.
    for (const Case& c : {Case{"http://127.0.0.1:8650", true}, Case{"https://cats.example.org", true},
                          Case{"http://[::1]:8650/", true}, Case{"http://localhost", true}, Case{"", true},
                          Case{"ftp://cats.example.org", false}, Case{"127.0.0.1:8650", false},
                          Case{"http://user@cats.example.org", false}, Case{"http://cats.example.org/v1?x=1", false},
                          Case{"http://cats.example.org:0", false}, Case{"http://cats.example.org:99999", false},
                          Case{"http://", false}, Case{"http://bad host", false}}) {
        SCOPED_TRACE(c.value);
        LogCapture log;
        Settings s;
        // A value other than the default is set first, so a refused line, which keeps it, can be
        // told from an accepted empty one, which clears it.
        s.desktop.gameServicesServer = "http://before:1";
        s.applyText(std::string("[game_services]\nserver = ") + c.value + "\n", "test");
        EXPECT_EQ(s.desktop.gameServicesServer, c.taken ? c.value : "http://before:1");
        EXPECT_EQ(log.any("game_services.server must be"), !c.taken);
    }
    // The environment variable sets it too.
    Settings s;
    // applyEnvironment asks this function for each variable, so the test leaves the real
    // environment alone; null stands for a variable that is not set.
    s.applyEnvironment([](const char* name) -> const char* {
        return std::string(name) == "CATCOUNTER_GAME_SERVICES_SERVER" ? "http://10.0.0.2:8650" : nullptr;
    });
    EXPECT_EQ(s.desktop.gameServicesServer, "http://10.0.0.2:8650");
}

TEST(Settings, UnusableLinesAreLoggedAndChangeNothing) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // The expected texts are parts of the logged line. Where one starts with "test:2:", it also
    // fixes the source name and the line number, counted from 1. The refused cool times include
    // inf and 1e9, so the range has an upper limit as well as a lower one.
    const Case cases[] = {
        {"[coupon]\ncode = meowmeowtreatsforall\n", "test:2: coupon.code must be 20 upper-case letters"},
        {"[coupon]\ncode = SHORT\n", "coupon.code must be 20 upper-case letters"},
        {"[coupon]\ncode =\n", "coupon.code must be 20 upper-case letters"},
        {"[ads]\napplication_id = has space\n", "ads.application_id must be 1 to 256 printable characters"},
        {"[ads]\nbanner_unit_id = \n", "ads.banner_unit_id must be"},
        {"[ads]\ncool_time = soon\n", "ads.cool_time must be a number of seconds above 0"},
        {"[ads]\ncool_time = 0\n", "ads.cool_time must be"},
        {"[ads]\ncool_time = -5\n", "ads.cool_time must be"},
        {"[ads]\ncool_time = inf\n", "ads.cool_time must be"},
        {"[ads]\ncool_time = 1e9\n", "ads.cool_time must be"},
        {"[ads]\nfail_to_load = maybe\n", "ads.fail_to_load must be true or false"},
        {"[ads]\ncolour = red\n", "test:2: unknown setting ads.colour"},
        {"code = ABCDEFGHIJKLMNOPQRST\n", "unknown setting code"},
        {"[coupon]\njust words\n", "test:2: expected key = value"},
        {"[coupon\ncode = ABCDEFGHIJKLMNOPQRST\n", "test:1: a section header must end with ']'"},
        {"[shop]\ncode = ABCDEFGHIJKLMNOPQRST\n", "unknown section [shop]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        Settings s;
        s.applyText(c.text, "test");
        // Comparing the whole object also catches a bad line that changes some other setting.
        EXPECT_EQ(s, Settings{});
        EXPECT_TRUE(log.any(c.logged)) << (log.lines.empty() ? "<nothing logged>" : log.lines.front());
    }
}

TEST(Settings, SecretValuesNeverReachTheLog) {
    // The list mixes accepted and refused values, because both paths could log one: the first code
    // is taken, while its lower-case form breaks the coupon rule.
    const std::string secrets[] = {"QWERTYUIOPASDFGHJKLZ", "qwertyuiopasdfghjklz", "secret-app", "secret unit",
                                   "secret-board"};
    LogCapture log;
    Settings s;
    s.applyText("[coupon]\ncode = " + secrets[0] + "\ncode = " + secrets[1] + "\n[ads]\napplication_id = " + secrets[2] +
                    "\nrewarded_unit_id = " + secrets[3] + "\n[game_services]\nleaderboard_id = " + secrets[4] + "\n",
                "test");
    s.applyEnvironment([](const char* name) -> const char* {
        return std::string(name) == "CATCOUNTER_COUPON_CODE" ? "bad code from env" : nullptr;
    });
    // The first code is still in force, so neither the refused second line nor the refused
    // environment value replaced it.
    EXPECT_TRUE(s.game.couponMatches(secrets[0]));
    // With an empty log the loops below would pass without checking anything.
    EXPECT_FALSE(log.lines.empty());
    for (const auto& line : log.lines)
        for (const auto& secret : secrets) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
            EXPECT_EQ(line.find("bad code from env"), std::string::npos) << line;
        }
}

TEST(Settings, UserFileAndEnvironmentOverrideTheDefaultsInThatOrder) {
    const fs::path root = fs::path(::testing::TempDir()) / "settings-layers";
    fs::remove_all(root);
    // Each layer sets fewer winning values than the one below: cool_time goes from 30 to 20 in the
    // user's file, video_seconds from 4 to 3 and then to 2 in the environment, and the coupon code
    // is set here alone.
    write(root / "assets" / "settings.ini", "[coupon]\ncode = AAAAAAAAAAAAAAAAAAAA\n[ads]\ncool_time = 30\nvideo_seconds = 4\n");
    write(root / "config" / "catcounter" / "settings.ini", "[ads]\ncool_time = 20\nvideo_seconds = 3\n");
    // userFilePath looks under this directory, which keeps the real user's settings out of the
    // test.
    ScopedEnv xdg("XDG_CONFIG_HOME", (root / "config").c_str());
    ScopedEnv env("CATCOUNTER_ADS_VIDEO_SECONDS", "2");
    // Removed for the scope: a value in the environment the tests run in would override the 20
    // from the user's file.
    ScopedEnv bad("CATCOUNTER_ADS_COOL_TIME", nullptr);

    EXPECT_EQ(Settings::userFilePath(), (root / "config" / "catcounter" / "settings.ini").string());
    const Settings s = Settings::load((root / "assets").string());
    EXPECT_TRUE(s.game.couponMatches("AAAAAAAAAAAAAAAAAAAA"));   // defaults file only
    EXPECT_FLOAT_EQ(s.game.coolTime, 20.f);                  // the user's file
    EXPECT_FLOAT_EQ(s.desktop.adVideoSeconds, 2.f);          // the environment
}

TEST(Settings, MissingOrUnreadableFilesKeepTheDefaults) {
    const fs::path root = fs::path(::testing::TempDir()) / "settings-missing";
    fs::remove_all(root);
    fs::create_directories(root / "settings.ini");   // a directory where the file should be
    // Points to a directory that does not exist, so neither load finds a user file.
    ScopedEnv xdg("XDG_CONFIG_HOME", (root / "nowhere").c_str());
    LogCapture log;
    const Settings missing = Settings::load((root / "no-assets").string());
    EXPECT_EQ(missing, Settings{});
    EXPECT_TRUE(log.any("settings.ini is missing; the built-in defaults are used"));
    // Here the path exists but is a directory, so it counts as unreadable rather than missing and
    // gets a different message.
    const Settings unreadable = Settings::load(root.string());
    EXPECT_EQ(unreadable, Settings{});
    EXPECT_TRUE(log.any("cannot read"));
}

TEST(Settings, InstallHandsTheValuesToTheGame) {
    Settings s;
    // Settings hold a salted hash instead of the code, so the hash must be made with the salt of
    // these same settings for couponMatches to succeed.
    s.game.couponHash = GameSettings::couponHashOf(s.game.couponSalt, "ZZZZZZZZZZZZZZZZZZZZ");
    s.desktop.signInFails = true;
    s.install();
    EXPECT_TRUE(GameSettings::current().couponMatches("ZZZZZZZZZZZZZZZZZZZZ"));
    EXPECT_TRUE(Settings::desktopServices().signInFails);
    // The installed values are process-wide, so the defaults go back in for later tests; the next
    // check confirms that nothing of the old values remains.
    Settings{}.install();
    EXPECT_EQ(GameSettings::current(), GameSettings{});
}
