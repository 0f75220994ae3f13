#pragma once
// The audio device on SDL_mixer: every audio source plays its clip on a mixer channel of its
// own (volume, loop, pause, resume, stop), one-shots overlap on free channels and belong to
// their source (stopping or pausing the source stops or pauses them too), and pause-all holds
// every channel until resume-all (a source paused on its own stays paused). Clips come from the
// engine's sound bank as PCM and are converted once to the device's format.
#include "platform/Device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace plat {
class SoundBank;
}

namespace plat::sdl {

class SdlAudio : public AudioDevice {
public:
    explicit SdlAudio(SoundBank& bank);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts SDL's audio subsystem and opens the mixer on it. Without a sound device it logs one
    // plain warning, that the game plays without sound, and returns false; the sound library's
    // own messages about the missing device never reach the terminal.
    bool start(int frequency = 44100, int chunkSamples = 1024);
    // Opens the mixer (SDL's audio subsystem must be initialised); false (logged, as above)
    // without a sound device: the game then plays silently.
    bool open(int frequency = 44100, int chunkSamples = 1024);

    void apply(const AudioOp& op) override;
    void release(uint64_t sourceId) override;
    // Starts what waited for its clip to be rendered (once a frame). A play never holds up the
    // frame it was asked in: a clip still rendering on the sound bank's thread starts when it is
    // ready, a tune then a little late, a one-shot only while it is still fresh.
    void update();

    // Channels sounding now (not paused), for tests and the log.
    int playingChannels() const;

    static constexpr int kChannels = 32;

private:
    Mix_Chunk* chunk(const std::string& clip);
    int channelFor(uint64_t source);
    void startOn(int channel, uint64_t source, const std::string& clip, float volume, bool loop, bool own);
    void forEachChannelOf(uint64_t source, bool includeOneShots, void (*fn)(int));
    void startOneShot(const AudioOp& op);
    // The play operation waits for its clip; true when it did (it starts from update()).
    bool waitForClip(const AudioOp& op);
    void forgetWaiting(uint64_t source, bool playsOnly);

    struct Source {
        int channel = -1;       // its own channel, once it has played
        float volume = 1.f;
        bool loop = false;
        bool paused = false;    // paused on its own
    };
    SoundBank& bank_;
    bool open_ = false;
    bool allPaused_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<uint64_t, Source> sources_;
    struct Waiting {
        AudioOp op;
        uint32_t since = 0;   // SDL ticks when it was asked
    };
    std::vector<Waiting> waiting_;
    static constexpr uint32_t kFreshOneShotMs = 250;
    uint64_t channelOwner_[kChannels] = {};   // source that last started the channel (0: none)
    bool channelOwn_[kChannels] = {};         // the source's own channel (not a one-shot)
};

}  // namespace plat::sdl
