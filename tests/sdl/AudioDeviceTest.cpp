// The audio device on SDL's disk driver: what the mixer plays lands in a file we can measure.
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SoundBank.h"
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

using namespace plat;

namespace {
struct Loudness {
    double peakRms = 0;   // loudest 20 ms window, 0..32767
    size_t samples = 0;
};

// Plays the operations through the device on the disk driver for `seconds`, then measures.
Loudness playToDisk(const std::string& name, const std::function<void(sdl::SdlAudio&)>& ops, double seconds) {
    const std::string file = ::testing::TempDir() + "/sdl_audio_" + name + ".raw";
    std::remove(file.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    EXPECT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    SoundBank bank(Resources::defaultAssetsDir());
    {
        sdl::SdlAudio audio(bank);
        EXPECT_TRUE(audio.open(44100, 512));
        ops(audio);
        // The disk driver writes at the pace of a real device, as the machine lets its thread
        // run: wait for `seconds` of sound to be written, not for `seconds` of wall time, so a
        // loaded machine slows the test down instead of failing it.
        const auto wanted = static_cast<std::uintmax_t>(seconds * 44100) * 2 * sizeof(int16_t);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code ec;
        while (std::chrono::steady_clock::now() < giveUp &&
               (!std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) < wanted))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    SDL_Quit();
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> pcm;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) pcm.push_back(v);
    Loudness l;
    l.samples = pcm.size();
    const size_t window = 44100 / 50 * 2;   // stereo
    for (size_t at = 0; at + window <= pcm.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
        l.peakRms = std::max(l.peakRms, std::sqrt(sum / static_cast<double>(window)));
    }
    return l;
}

AudioOp op(AudioOp::Kind k, uint64_t source, const std::string& clip = {}, float volume = 1.f, bool loop = false) {
    AudioOp o;
    o.kind = k;
    o.sourceId = source;
    o.sourceName = "SE";
    o.clip = clip;
    o.volume = volume;
    o.loop = loop;
    return o;
}
}  // namespace

TEST(SdlAudioDevice, OpeningACanIsHeardAndSilenceIsSilent) {
    using K = AudioOp::Kind;
    struct Case {
        const char* name;
        std::function<void(sdl::SdlAudio&)> ops;
        bool heard;
    };
    const Case cases[] = {
        {"can_open", [](sdl::SdlAudio& a) { a.apply(op(K::PlayOneShot, 1, "can_open")); }, true},
        {"can_open_on_source", [](sdl::SdlAudio& a) { a.apply(op(K::Play, 2, "can_open", 0.8f)); }, true},
        {"nothing", [](sdl::SdlAudio&) {}, false},
        {"muted", [](sdl::SdlAudio& a) { a.apply(op(K::Play, 3, "can_open", 0.f)); }, false},
        {"paused_all", [](sdl::SdlAudio& a) {
             a.apply(op(K::PauseAll, 0));
             a.apply(op(K::Play, 5, "Idle", 1.f, true));   // started while everything is held
         }, false},
    };
    for (const auto& c : cases) {
        const Loudness l = playToDisk(c.name, c.ops, 0.6);
        // About 0.6 s of stereo sound is 52920 samples, so the floor of 11025 leaves room for a
        // slow start. It also keeps the silent cases from passing on an empty file.
        EXPECT_GT(l.samples, 44100u / 4) << c.name << ": the disk driver wrote too little";
        if (c.heard) EXPECT_GT(l.peakRms, 500.0) << c.name;
        else EXPECT_LT(l.peakRms, 1.0) << c.name;
    }
}

TEST(SdlAudioDevice, ResumeAllKeepsASourcePausedOnItsOwn) {
    using K = AudioOp::Kind;
    // The source is held twice, by its own Pause and by PauseAll. ResumeAll lifts only the second
    // hold, so no channel may be playing right after it, and the recording made afterwards must
    // stay silent.
    const Loudness l = playToDisk("resume_all", [](sdl::SdlAudio& a) {
        a.apply(op(K::Play, 1, "Idle", 1.f, true));
        a.apply(op(K::Pause, 1));
        a.apply(op(K::PauseAll, 0));
        a.apply(op(K::ResumeAll, 0));
        EXPECT_EQ(a.playingChannels(), 0);
    }, 0.4);
    EXPECT_LT(l.peakRms, 1.0);
}

// Without a sound device (here ALSA asked for one that no machine has, which its library
// complains about at length) the terminal gets one plain line from the game and none of the
// library's own.
TEST(SdlAudioDevice, NoDeviceIsOnePlainLineAndNoLibraryNoise) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "catcounter-no-such-device", 1);
    std::vector<std::string> warnings;
    Log::Sink previous = Log::setSink([&](LogLevel level, std::string_view m) {
        if (level >= LogLevel::Warning) warnings.emplace_back(m);
    });
    // What the process writes to its stderr meanwhile, the ALSA library's lines included.
    const std::string captured = ::testing::TempDir() + "/sdl_audio_stderr.txt";
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* sink = std::fopen(captured.c_str(), "w");
    ASSERT_NE(sink, nullptr);
    dup2(fileno(sink), 2);
    bool opened = true;
    {
        SoundBank bank(Resources::defaultAssetsDir());
        sdl::SdlAudio audio(bank);
        opened = audio.start();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(sink);
    Log::setSink(std::move(previous));
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");

    std::ifstream in(captured);
    std::stringstream terminal;
    terminal << in.rdbuf();
    EXPECT_FALSE(opened);
    EXPECT_EQ(terminal.str().find("ALSA lib"), std::string::npos) << terminal.str();
    ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings.back());
    EXPECT_NE(warnings[0].find("the game plays without sound"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
}
