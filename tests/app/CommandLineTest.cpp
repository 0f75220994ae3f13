// The command line: what a refused line says, what --help lists, and the window's options handed
// on to the desktop start path exactly as they were meant.
#include "app/CommandLine.h"
#include "platform/DesktopOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The vector is taken by value, so adding the program name leaves the caller's case table
// unchanged. Parse errors come back through `error`, which the tests read alongside the returned
// optional.
std::optional<CommandLine> parse(std::vector<const char*> args, std::string& error) {
    // Slot 0 of argv belongs to the program's own name. Without this entry the first real argument
    // would sit there and not be read as an option.
    args.insert(args.begin(), "catcounter");
    // Count and pointer are taken after the insertion, which may move the vector's storage. No
    // null pointer follows the last argument, unlike in main's argv, so the parser has to stop at
    // the count.
    return CommandLine::parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLine, EachBadLineGetsItsMessage) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // Numeric rows sit just outside a limit: 18446744073709551616 is 2^64, one more than 64 bits
    // hold, and 63 is one below the smallest window side. The line "--teleport now" expects both
    // complaints joined by "; ", so parsing goes on after the first fault. An empty --script
    // beside --headless expects only the complaint about the value, not a second one about a
    // missing script.
    const Case cases[] = {
        {{"--headless"}, "--headless requires --script"},
        {{"--data-dir"}, "--data-dir: needs a value (DIR)"},
        {{"--seed", "1", "--script"}, "--script: needs a value (FILE)"},
        {{"--script", "--seed", "1"}, "--script: needs a value (FILE), not the option --seed"},
        {{"--seed", "abc"}, "--seed: needs a whole number from 0 to 18446744073709551615, not abc"},
        {{"--seed", "-1"}, "--seed: needs a whole number from 0 to 18446744073709551615, not -1"},
        {{"--seed", "18446744073709551616"},
         "--seed: needs a whole number from 0 to 18446744073709551615, not 18446744073709551616"},
        {{"--seed", "0x10"}, "--seed: needs a whole number from 0 to 18446744073709551615, not 0x10"},
        {{"stray"}, "unexpected argument stray"},
        {{"--teleport"}, "unknown option --teleport"},
        {{"-x"}, "unknown option -x"},
        {{"--teleport", "now"}, "unknown option --teleport; unexpected argument now"},
        // The window's options are refused here too, before any window opens.
        {{"--size", "big"}, "--size: needs WIDTHxHEIGHT (64 to 16384 each), not big"},
        {{"--size", "63x100"}, "--size: needs WIDTHxHEIGHT (64 to 16384 each), not 63x100"},
        {{"--bench-frames", "0"}, "--bench-frames: needs a whole number from 1 to 100000000, not 0"},
        {{"--screenshot-after-frames", "1.5"},
         "--screenshot-after-frames: needs a whole number from 1 to 100000000, not 1.5"},
        {{"--record"}, "--record: needs a value (FILE)"},
        {{"--record", "--fullscreen"}, "--record: needs a value (FILE), not the option --fullscreen"},
        // An empty path (a script's unset variable) never means "the default": --data-dir ""
        // would otherwise play on the player's own profile.
        {{"--data-dir", ""}, "--data-dir: needs a value (DIR), not an empty one"},
        {{"--data-dir="}, "--data-dir: needs a value (DIR)"},
        {{"--data-dir", "saves", "--data-dir", ""}, "--data-dir: needs a value (DIR), not an empty one"},
        {{"--assets", ""}, "--assets: needs a value (DIR), not an empty one"},
        {{"--headless", "--script", ""}, "--script: needs a value (FILE), not an empty one"},
        {{"--record", ""}, "--record: needs a value (FILE), not an empty one"},
        {{"--screenshot", "", "--seed", "1"}, "--screenshot: needs a value (FILE), not an empty one"},
        {{"--font", ""}, "--font: needs a value (FILE), not an empty one"},
        // A scene is one of the game's, named in the refusal.
        {{"--scene", "bogus"}, "--scene: no scene is named bogus; the scenes are Title, TinlarkNIntro and GameScene"},
        {{"--scene", "gamescene"},
         "--scene: no scene is named gamescene; the scenes are Title, TinlarkNIntro and GameScene"},
        {{"--scene", ""},
         "--scene: needs a value (NAME), not an empty one; the scenes are Title, TinlarkNIntro and GameScene"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto cl = parse(c.args, error);
        // The expected message labels the failure, since every row fails on this same source line.
        EXPECT_FALSE(cl) << c.message;
        // The whole text is compared, so an extra complaint or a changed word fails the row too.
        EXPECT_EQ(error, c.message);
    }
}

// "--headless" alone is refused for want of --script, so pairing it with --help or --version shows
// that these two lift that requirement.
TEST(CommandLine, HelpAndVersionAnswerWhateverElseTheLineHolds) {
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--help"}, {"-h"}, {"--headless", "--help"}}) {
        std::string error;
        const auto cl = parse(args, error);
        // Stops the test here on a refused line, because the next check dereferences the optional.
        ASSERT_TRUE(cl) << error;
        EXPECT_TRUE(cl->help);
    }
    std::string error;
    const auto cl = parse({"--headless", "--version"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->version);
}

// --data-dir appears first as two arguments and then in the "=" form, so one line covers both
// spellings and the rule that "b" replaces "a".
TEST(CommandLine, ValuesTakeEitherFormAndTheLastOneWins) {
    std::string error;
    const auto cl = parse({"--data-dir", "a", "--data-dir=b", "--seed=18446744073709551615", "--scene", "GameScene",
                           "--assets", "x", "--headless", "--script", "s.txt"},
                          error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->dataDir, "b");
    // This is 2^64 - 1, the largest seed accepted; one more is refused in the table above.
    EXPECT_EQ(cl->seed, 18446744073709551615u);
    EXPECT_EQ(cl->scene, "GameScene");
    EXPECT_EQ(cl->assetsDir, "x");
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->script, "s.txt");
    // Every option on this line belongs to CommandLine itself, so nothing is left over for the
    // desktop parser.
    EXPECT_TRUE(cl->extra.empty());
    EXPECT_FALSE(parse({}, error)->seed);
}

// Parsing takes two stages: CommandLine accepts the whole line and collects the window's options
// in `extra`, then DesktopOptions parses that list. An option that lost its value on the way would
// show up in the second stage.
TEST(CommandLine, WindowOptionsReachTheDesktopAsGiven) {
    std::string error;
    const auto cl = parse({"--size=800x600", "--fullscreen=false", "--no-sound", "--renderer", "software", "--uncapped",
                           "--font", "f.ttf", "--screenshot", "a.png", "--screenshot-after-frames", "5", "--seed", "2"},
                          error);
    ASSERT_TRUE(cl) << error;
    const auto o = plat::sdl::DesktopOptions::parse(cl->extra, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 600);
    EXPECT_FALSE(o->fullscreen);
    // The switch is negative but the field is positive, so giving --no-sound must leave `sound`
    // false.
    EXPECT_FALSE(o->sound);
    EXPECT_EQ(o->renderer, "software");
    EXPECT_TRUE(o->uncapped);
    EXPECT_EQ(o->fontFile, "f.ttf");
    EXPECT_EQ(o->screenshotFile, "a.png");
    EXPECT_EQ(o->screenshotAfterFrames, 5);
    // Neither --bench-frames nor --record is on the line. Their 0 and empty string cannot be
    // confused with given values, since both are refused when typed.
    EXPECT_EQ(o->benchFrames, 0);
    EXPECT_EQ(o->recordFile, "");
}

// Most needles include the value's placeholder, which keeps "--screenshot FILE" from being
// satisfied by the entry for --screenshot-after-frames.
TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = CommandLine::usage();
    for (const char* option : {"--help", "--version", "--headless", "--script FILE", "--data-dir DIR", "--seed N",
                               "--scene NAME", "--assets DIR", "--fullscreen", "--size WxH", "--bench-frames N", "--bench-seconds N",
                               "--record FILE", "--screenshot FILE", "--screenshot-after-frames N", "--font FILE",
                               "--no-sound", "--uncapped", "--renderer NAME"})
        EXPECT_NE(help.find(option), std::string::npos) << option << "\n" << help;
    // The scene names here are the same three the --scene refusals list, so adding a scene means
    // updating both expectations.
    EXPECT_NE(help.find("start in this scene after the long-lived stores have started: Title, TinlarkNIntro or GameScene"),
              std::string::npos)
        << help;
    EXPECT_NE(plat::sdl::DesktopOptions::usage().find("--renderer NAME"), std::string::npos);
    // The desktop's own usage text covers window options only; --data-dir is CommandLine's and
    // must not appear in it.
    EXPECT_EQ(plat::sdl::DesktopOptions::usage().find("--data-dir"), std::string::npos);
}

}  // namespace
