// The sound bank's cache and its warm-up thread: a clip asked for while the warm-up runs is the
// clip the synthesiser makes, rendered once, and a bank destroyed mid-warm-up leaves nothing
// half-claimed behind.
#include "platform/Resources.h"
#include "platform/SoundBank.h"
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A copy of the game's sound definitions in a folder of its own: the cache is shared by the
// whole process, so a fresh folder is the only way to see a clip rendered for the first time.
std::string freshAssets(const std::string& name) {
    static std::atomic<int> counter{0};
    const fs::path dir = fs::path(::testing::TempDir()) / ("soundbank-" + name + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir / "sounds");
    for (const auto& e : fs::directory_iterator(fs::path(plat::Resources::defaultAssetsDir()) / "sounds"))
        if (e.path().extension() == ".snd") fs::copy_file(e.path(), dir / "sounds" / e.path().filename());
    return dir.string();
}

TEST(SoundBank, ClipsAskedForDuringTheWarmUpAreTheSynthesisersClips) {
    const std::string assets = freshAssets("race");
    std::vector<std::string> names = plat::synthClipNames(assets);
    ASSERT_GT(names.size(), 3u);

    plat::SoundBank bank(assets);
    bank.warmUp();
    // From the far end, so that this thread and the warm-up meet in the middle.
    std::reverse(names.begin(), names.end());
    for (const std::string& n : names) {
        const auto c = bank.clip(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_EQ(c->samples, plat::synthesize(assets, n).samples) << n;
        EXPECT_EQ(c, bank.clip(n)) << n << " was rendered twice";
        EXPECT_DOUBLE_EQ(bank.length(n), static_cast<double>(c->samples.size()) / c->sampleRate);
    }
    EXPECT_EQ(bank.clip("no_such_clip"), nullptr);
    EXPECT_EQ(bank.clip(""), nullptr);
}

TEST(SoundBank, ABankDestroyedDuringItsWarmUpLeavesEveryClipObtainable) {
    const std::string assets = freshAssets("stop");
    {
        plat::SoundBank early(assets);
        early.warmUp();
    }   // stops between two clips and joins
    plat::SoundBank later(assets);
    for (const std::string& n : plat::synthClipNames(assets)) EXPECT_NE(later.clip(n), nullptr) << n;
}

TEST(SoundBank, LengthsComeFromTheDefinitionsAndMatchTheRenderedClips) {
    const std::string assets = freshAssets("lengths");
    plat::SoundBank bank(assets);
    // Every length first, while no clip of this folder has been rendered.
    std::vector<std::pair<std::string, double>> lengths;
    for (const std::string& n : plat::synthClipNames(assets)) lengths.emplace_back(n, bank.length(n));
    for (const auto& [n, seconds] : lengths) {
        const auto c = bank.clip(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_DOUBLE_EQ(seconds, static_cast<double>(c->samples.size()) / c->sampleRate) << n;
        EXPECT_TRUE(bank.ready(n)) << n;
    }
    EXPECT_EQ(bank.length("no_such_clip"), 0.0);
    EXPECT_TRUE(bank.ready("no_such_clip")) << "an unknown clip has nothing to wait for";
    EXPECT_TRUE(bank.ready(""));
}

}  // namespace
