// The settings file's lines as the reader sees them: what each refused line logs (with its file
// and line, never its value), and the forms of a good line that it takes.
#include "app/Settings.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Catches what applyText logs by swapping the log's sink and putting the old one back before
// returning. The sink refers to the local list, so it must not stay installed after the call.
// "user.ini" is only the name shown in the messages; no file is read.
std::vector<std::string> applyLines(Settings& s, const std::string& text) {
    std::vector<std::string> lines;
    auto previous = plat::Log::setSink([&lines](plat::LogLevel, std::string_view m) { lines.emplace_back(m); });
    s.applyText(text, "user.ini");
    plat::Log::setSink(std::move(previous));
    return lines;
}

TEST(SettingsLines, EachRefusedLineLogsItsPlaceAndWhy) {
    struct Case {
        std::string text;
        std::vector<std::string> logged;
    };
    // With "application_id = " in front, 17 characters, the line comes to 1017 and passes the
    // limit of 1000.
    const std::string longId(1000, 'x');
    // In "words ; and a comment = 5" the equals sign lies in the comment, so the line has no key
    // and value. Under the broken header "[ads" a well-formed line is skipped silently, yet a
    // malformed one, such as "key" in the last case, is still reported. The NUL case gives its
    // length because the string would otherwise end at the NUL: 9 for the header line, 7 for "code
    // = ", 20 letters, the NUL and 5 for the tail make 42.
    const Case cases[] = {
        {"[coupon]\ncode = SHORT\n",
         {"settings: user.ini:2: coupon.code must be 20 upper-case letters A to Z; the previous code is kept"}},
        {"[ads]\ncool_time = 0x10\n",
         {"settings: user.ini:2: ads.cool_time must be a number of seconds above 0 and at most 86400, not \"0x10\"; "
          "the previous value is kept"}},
        {"[ads]\ncool_time = nan\n",
         {"settings: user.ini:2: ads.cool_time must be a number of seconds above 0 and at most 86400, not \"nan\"; "
          "the previous value is kept"}},
        {"[ads]\nsign_in_fails = true\n", {"settings: user.ini:2: unknown setting ads.sign_in_fails; the line is ignored"}},
        {"[ads]\njust words\n", {"settings: user.ini:2: expected key = value; the line is ignored"}},
        {"[ads]\nwords ; and a comment = 5\n", {"settings: user.ini:2: expected key = value; the line is ignored"}},
        {"[ads\ncool_time = 5\n[ads]\ncool_time = x\n",
         {"settings: user.ini:1: a section header must end with ']'; lines up to the next section are ignored",
          "settings: user.ini:4: ads.cool_time must be a number of seconds above 0 and at most 86400, not \"x\"; the "
          "previous value is kept"}},
        {"[shop]\ncode = X\n",
         {"settings: user.ini:1: unknown section [shop]; its lines are ignored",
          "settings: user.ini:2: unknown setting shop.code; the line is ignored"}},
        {"[ads]\napplication_id = " + longId + "\n",
         {"settings: user.ini:2: the line is longer than 1000 characters; it is ignored"}},
        {std::string("[coupon]\ncode = ABCDEFGHIJKLMNOPQRST\0tail\n", 42),
         {"settings: user.ini:2: the line holds a NUL byte; it is ignored"}},
        // Every refused line is reported, not only the first.
        {"nonsense\n[ads]\n\nmore nonsense\n; fine\n# fine\n[game_services\nkey\n",
         {"settings: user.ini:1: expected key = value; the line is ignored",
          "settings: user.ini:4: expected key = value; the line is ignored",
          "settings: user.ini:7: a section header must end with ']'; lines up to the next section are ignored",
          "settings: user.ini:8: expected key = value; the line is ignored"}},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that the over-long case does not flood the output of a failure.
        SCOPED_TRACE(c.text.substr(0, 60));
        Settings s;
        // Compares whole lists, so an extra message fails the test just as a missing or reworded
        // one does.
        EXPECT_EQ(applyLines(s, c.text), c.logged);
        EXPECT_EQ(s, Settings{});
    }
}

TEST(SettingsLines, GoodLinesInEveryFormAreTaken) {
    // 256 characters is the most an identifier may have. With "banner_unit_id = " the line is 273
    // long, well within the limit of 1000 for a line.
    const std::string id256(256, 'i');
    // The default is 60, so a line that was dropped by mistake shows up as a wrong value. The
    // exponent form is a valid number: 2.5e1 is 25. The 7s stand where they must not count, under
    // [shop] and under a broken header.
    const struct {
        std::string text;
        float coolTime;
    } cases[] = {
        {"[ads]\ncool_time = 5\n", 5.f},
        {"[ads]\r\ncool_time = 5\r\n", 5.f},                      // Windows line ends
        {"\xEF\xBB\xBF[ads]\ncool_time = 5\n", 5.f},              // a byte-order mark
        {"  [ ADS ]\n\tCool_Time =   5   \n", 5.f},               // indented, spaced, any case
        {"[ads]\ncool_time = 5 ; five seconds\n", 5.f},           // a comment after the value
        {"[ads]\ncool_time: 5\n", 5.f},                           // ':' as in Python's configparser
        {"[ads]\ncool_time = \"5\"\n", 5.f},                      // quoted
        {"[ads]\ncool_time = 1\ncool_time = 2.5e1\n", 25.f},      // the last one wins
        {"[ads]\ncool_time = 5\n[shop]\ncool_time = 7\n", 5.f},   // not the [shop] one
        {"[ads\ncool_time = 7\n[ads]\ncool_time = 5\n", 5.f},     // after a bad header, the next good one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        // The returned messages are ignored because some of these texts, such as the one with
        // [shop], also hold lines that are rightly refused.
        applyLines(s, c.text);
        EXPECT_FLOAT_EQ(s.game.coolTime, c.coolTime);
    }
    Settings s;
    EXPECT_TRUE(applyLines(s, "[ads]\nbanner_unit_id = " + id256 + "\n").empty());
    EXPECT_EQ(s.game.bannerAdUnitId, id256);   // the longest identifier fits on a line
}

TEST(SettingsLines, RefusedLinesNeverEchoASecret) {
    // Twenty upper-case letters, the form of a real code, so each line below is refused for what
    // surrounds the code and not for the code itself.
    const std::string secret = "SECRETSECRETSECRETSE";
    Settings s;
    // Four ways to be refused: no key, a NUL byte, too long a line, and a broken header above it.
    const std::vector<std::string> texts = {
        "[coupon]\n" + secret + "\n", "[coupon]\ncode = " + secret + std::string(1, '\0') + "\n",
        "[coupon]\ncode = " + secret + std::string(2000, 'X') + "\n", "[coupon\ncode = " + secret + "\n"};
    // The search is for the first 12 letters only, so a message that quotes a shortened line is
    // caught as well.
    for (const std::string& text : texts)
        for (const std::string& line : applyLines(s, text)) EXPECT_EQ(line.find("SECRETSECRET"), std::string::npos) << line;
}

}  // namespace
