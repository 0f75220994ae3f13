/*
 * Checks that a desktop command line turns into settings or into an error naming the trouble, and
 * that recorded frame times give the expected percentiles, maximum and mean.
 */
#include "platform/DesktopOptions.h"
#include "platform/sdl/FrameStats.h"

#include <gtest/gtest.h>

using plat::sdl::DesktopOptions;

TEST(SdlDesktopOptions, ReadsTheWindowOptionsAndRefusesBadOnes) {
    std::string err;
    auto o = DesktopOptions::parse({"--fullscreen", "--size", "1080x1920", "--bench-frames", "300", "--bench-seconds", "20", "--record", "s.txt",
                                    "--screenshot", "a.png", "--screenshot-after-frames", "5", "--no-sound"},
                                   err);
    // Stops the test here on a failed parse, since the checks below dereference the result.
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->fullscreen);
    EXPECT_EQ(o->width, 1080);
    EXPECT_EQ(o->height, 1920);
    EXPECT_EQ(o->benchFrames, 300);
    EXPECT_EQ(o->benchSeconds, 20);
    EXPECT_EQ(o->recordFile, "s.txt");
    EXPECT_EQ(o->screenshotAfterFrames, 5);
    EXPECT_FALSE(o->sound);

    struct Bad { std::vector<std::string> args; const char* says; };
    // Well-formed values can still be out of range, such as 10x10 or 3601 seconds, and an option
    // following --record does not count as its value.
    const Bad bad[] = {
        {{"--size", "big"}, "--size"},          {{"--size", "10x10"}, "--size"},
        {{"--bench-frames", "0"}, "--bench-frames"}, {{"--bench-frames", "x"}, "--bench-frames"},
        {{"--bench-seconds", "0"}, "--bench-seconds"}, {{"--bench-seconds", "3601"}, "--bench-seconds"},
        {{"--record"}, "needs a value"},        {{"--record", "--fullscreen"}, "needs a value"},
        {{"--teleport"}, "unknown option"},
    };
    for (const auto& b : bad) {
        // Emptied for each row, so an earlier row's message cannot satisfy this one.
        err.clear();
        EXPECT_FALSE(DesktopOptions::parse(b.args, err));
        EXPECT_NE(err.find(b.says), std::string::npos) << err;
    }
}

TEST(SdlFrameStats, NearestRankPercentiles) {
    plat::sdl::FrameStats s;
    EXPECT_EQ(s.percentile(99), 0.0);
    // Samples of 1 to 100 ms make rank and value agree: the 99th percentile is the 99th sample,
    // 0.099 s.
    for (int i = 1; i <= 100; ++i) s.add(i / 1000.0);
    EXPECT_DOUBLE_EQ(s.percentile(50), 0.050);
    EXPECT_DOUBLE_EQ(s.percentile(99), 0.099);
    EXPECT_DOUBLE_EQ(s.percentile(100), 0.100);
    EXPECT_DOUBLE_EQ(s.max(), 0.100);
    EXPECT_NEAR(s.mean(), 0.0505, 1e-12);
}
