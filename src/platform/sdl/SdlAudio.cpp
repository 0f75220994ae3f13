#include "platform/sdl/SdlAudio.h"

#include "platform/Log.h"
#include "platform/SoundBank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace plat::sdl {

namespace {
// Rounds 0..1 to the mixer's 0..128, so 0.5 gives 64 and 1.5 is cut to 128. The lower bound
// matters because Mix_Volume takes a negative value as a query and would leave the volume as it
// was.
int mixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

// A mono 16-bit WAV image of the clip, so the mixer converts it to its own format.
std::vector<uint8_t> wavImage(const Clip& c) {
    const uint32_t dataBytes = static_cast<uint32_t>(c.samples.size() * 2);
    std::vector<uint8_t> w(44 + dataBytes);
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) w[at + i] = static_cast<uint8_t>(v >> (8 * i)); };
    auto put16 = [&](size_t at, uint16_t v) { w[at] = static_cast<uint8_t>(v); w[at + 1] = static_cast<uint8_t>(v >> 8); };
    std::memcpy(&w[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&w[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);   // PCM
    put16(22, 1);   // mono
    put32(24, static_cast<uint32_t>(c.sampleRate));
    put32(28, static_cast<uint32_t>(c.sampleRate) * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&w[36], "data", 4);
    put32(40, dataBytes);
    for (size_t i = 0; i < c.samples.size(); ++i) put16(44 + 2 * i, static_cast<uint16_t>(c.samples[i]));
    return w;
}
// The ALSA library writes every failure to stderr itself (eight lines for a machine without a
// sound card, before SDL can say a word), unless a handler of ours takes them. SDL loads the
// library at run time, so it is looked up the same way: loaded here first, it is the very copy
// SDL gets, and it stays loaded for the handler's sake. Its lines only repeat what SDL reports,
// so they are dropped.
void quietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void keepAlsaOutOfTheTerminal() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return set && set(quietAlsaHandler) == 0;
    }();
    (void)done;
}

// The one line a player meets when there is no sound device.
void noSound(const std::string& why) { logWarning("no sound device (" + why + "): the game plays without sound"); }
}  // namespace

SdlAudio::SdlAudio(SoundBank& bank) : bank_(bank) {}

bool SdlAudio::start(int frequency, int chunkSamples) {
    keepAlsaOutOfTheTerminal();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        noSound(SDL_GetError());
        return false;
    }
    return open(frequency, chunkSamples);
}

// The chunks are freed while the mixer is still open, and after every channel has stopped reading
// them. Without an open mixer no chunk was ever made.
SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
}

bool SdlAudio::open(int frequency, int chunkSamples) {
    keepAlsaOutOfTheTerminal();
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, chunkSamples) != 0) {
        noSound(Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    int f = 0, ch = 0;
    Uint16 fmt = 0;
    Mix_QuerySpec(&f, &fmt, &ch);
    logInfo("sound device " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + " at " +
            std::to_string(f) + " Hz, " + std::to_string(ch) + " channels");
    return true;
}

// Converts a clip at its first use and keeps it until the destructor. A null result is kept as
// well, so an empty or unconvertible clip is tried and logged once and later plays of it do
// nothing.
Mix_Chunk* SdlAudio::chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (auto clip = bank_.clip(name); clip && !clip->samples.empty()) {
        const std::vector<uint8_t> wav = wavImage(*clip);
        // The mixer makes its own copy while loading and closes the stream itself (the 1), so the
        // local image may go afterwards.
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!c) logOnce(LogLevel::Warning, "mix:" + name, "cannot convert the clip " + name + ": " + Mix_GetError());
    }
    chunks_[name] = c;
    return c;
}

// Keeps the source on its channel while the owner arrays still name it there. Otherwise it takes a
// silent channel that is no live source's own, then one a one-shot holds, and at last channel 0. A
// source that loses its channel this way fails the owner check at its next play and picks anew.
int SdlAudio::channelFor(uint64_t source) {
    Source& s = sources_[source];
    if (s.channel >= 0 && channelOwner_[s.channel] == source && channelOwn_[s.channel]) return s.channel;
    // A channel no one is sounding on, else the one a one-shot holds.
    int pick = -1;
    for (int c = 0; c < kChannels && pick < 0; ++c)
        if (!Mix_Playing(c) && !(channelOwn_[c] && channelOwner_[c] && sources_.count(channelOwner_[c]))) pick = c;
    for (int c = 0; c < kChannels && pick < 0; ++c)
        if (!channelOwn_[c]) pick = c;
    if (pick < 0) pick = 0;
    s.channel = pick;
    return pick;
}

// Replaces whatever sounds on the channel. Without a chunk it returns before the halt, so the old
// sound and its owner stay.
void SdlAudio::startOn(int channel, uint64_t source, const std::string& clip, float volume, bool loop, bool own) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    Mix_HaltChannel(channel);
    channelOwner_[channel] = source;
    channelOwn_[channel] = own;
    // A channel that must start held is started silent and paused before it gets its volume,
    // so no buffer of it is heard in between.
    const bool held = allPaused_ || (sources_.count(source) && sources_[source].paused);
    Mix_Volume(channel, held ? 0 : mixVolume(volume));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) return;
    if (held) {
        Mix_Pause(channel);
        Mix_Volume(channel, mixVolume(volume));
    }
}

void SdlAudio::forEachChannelOf(uint64_t source, bool includeOneShots, void (*fn)(int)) {
    for (int c = 0; c < kChannels; ++c)
        if (channelOwner_[c] == source && (channelOwn_[c] || includeOneShots)) fn(c);
}

void SdlAudio::apply(const AudioOp& op) {
    if (!open_) return;
    using K = AudioOp::Kind;
    switch (op.kind) {
        case K::Play: {
            // Stored before the clip is waited for, because update() starts a late play with the
            // volume and loop found here; a SetVolume in between therefore counts. Until then the
            // source's previous sound goes on.
            Source& s = sources_[op.sourceId];
            s.volume = op.volume;
            s.loop = op.loop;
            s.paused = false;
            forgetWaiting(op.sourceId, true);   // a new play replaces one still waiting
            if (waitForClip(op)) break;
            startOn(channelFor(op.sourceId), op.sourceId, op.clip, op.volume, op.loop, true);
            break;
        }
        case K::PlayOneShot:
            // The entry must exist while the one-shot waits, or update() would take its source for
            // released.
            sources_.try_emplace(op.sourceId);
            if (!waitForClip(op)) startOneShot(op);
            break;
        case K::Stop:
            // Drops waiting one-shots too, which would otherwise start after the stop.
            forgetWaiting(op.sourceId, false);
            forEachChannelOf(op.sourceId, true, [](int c) { Mix_HaltChannel(c); });
            if (auto it = sources_.find(op.sourceId); it != sources_.end()) it->second.paused = false;
            break;
        case K::Pause:
            // Set even when nothing sounds: startOn() reads it and starts a late clip held.
            sources_[op.sourceId].paused = true;
            forEachChannelOf(op.sourceId, true, [](int c) { Mix_Pause(c); });
            break;
        case K::Resume:
            sources_[op.sourceId].paused = false;
            // During pause-all only the flag changes, and ResumeAll then wakes the channel.
            if (!allPaused_) forEachChannelOf(op.sourceId, true, [](int c) { Mix_Resume(c); });
            break;
        case K::SetVolume: {
            Source& s = sources_[op.sourceId];
            s.volume = op.volume;
            // The source may have lost its channel to another since it last played, and that one's
            // volume must not change.
            if (s.channel >= 0 && channelOwner_[s.channel] == op.sourceId && channelOwn_[s.channel])
                Mix_Volume(s.channel, mixVolume(op.volume));
            break;
        }
        case K::SetLoop:
            // The mixer cannot change the repeat count of a sounding channel: the flag applies
            // from the next play.
            sources_[op.sourceId].loop = op.loop;
            break;
        case K::PauseAll:
            allPaused_ = true;
            Mix_Pause(-1);
            break;
        case K::ResumeAll:
            allPaused_ = false;
            for (int c = 0; c < kChannels; ++c) {
                // Ringing one-shots of a released source have owner 0 and no entry here, so they
                // resume as well.
                auto it = sources_.find(channelOwner_[c]);
                if (it == sources_.end() || !it->second.paused) Mix_Resume(c);
            }
            break;
    }
}

void SdlAudio::startOneShot(const AudioOp& op) {
    // A free channel that is no source's own; with every channel busy the one-shot is dropped
    // rather than cutting off a tune.
    int pick = -1;
    for (int c = 0; c < kChannels && pick < 0; ++c)
        if (!Mix_Playing(c) && !(channelOwn_[c] && sources_.count(channelOwner_[c]))) pick = c;
    if (pick < 0) {
        logOnce(LogLevel::Debug, "mix-full", "every mixer channel is busy: a one-shot was dropped");
        return;
    }
    startOn(pick, op.sourceId, op.clip, op.volume, false, pick == sources_[op.sourceId].channel);
}

// A clip already in chunks_ never waits, even if its conversion failed. The time stamp lets
// update() judge how fresh a one-shot is.
bool SdlAudio::waitForClip(const AudioOp& op) {
    if (chunks_.count(op.clip) || bank_.ready(op.clip)) return false;
    waiting_.push_back({op, SDL_GetTicks()});
    return true;
}

void SdlAudio::forgetWaiting(uint64_t source, bool playsOnly) {
    std::erase_if(waiting_, [&](const Waiting& w) {
        return w.op.sourceId == source && (!playsOnly || w.op.kind == AudioOp::Kind::Play);
    });
}

void SdlAudio::update() {
    if (!open_ || waiting_.empty()) return;
    // Unsigned subtraction keeps the age right when the tick counter wraps. A one-shot asked at
    // 1000 still starts at 1250 and is dropped at 1251.
    const uint32_t now = SDL_GetTicks();
    std::vector<Waiting> still;
    for (Waiting& w : std::exchange(waiting_, {})) {
        if (!bank_.ready(w.op.clip)) {
            still.push_back(std::move(w));
            continue;
        }
        auto src = sources_.find(w.op.sourceId);
        if (src == sources_.end()) continue;   // released meanwhile
        if (w.op.kind == AudioOp::Kind::Play) {
            startOn(channelFor(w.op.sourceId), w.op.sourceId, w.op.clip, src->second.volume, src->second.loop, true);
        } else if (now - w.since <= kFreshOneShotMs) {
            startOneShot(w.op);
        } else {
            logOnce(LogLevel::Debug, "mix-late", "a one-shot whose clip was still rendering came too late and was dropped");
        }
    }
    for (Waiting& w : still) waiting_.push_back(std::move(w));
}

// Clearing the owner cuts the remaining one-shots loose: no later stop or pause of a source
// reaches them.
void SdlAudio::release(uint64_t sourceId) {
    if (!open_) return;
    forgetWaiting(sourceId, false);
    for (int c = 0; c < kChannels; ++c)
        if (channelOwner_[c] == sourceId) {
            // One-shots ring out; only the source's own (possibly looping) channel stops.
            if (channelOwn_[c]) Mix_HaltChannel(c);
            channelOwner_[c] = 0;
            channelOwn_[c] = false;
        }
    sources_.erase(sourceId);
}

// Mix_Playing also counts paused channels, hence the second test.
int SdlAudio::playingChannels() const {
    if (!open_) return 0;
    int n = 0;
    for (int c = 0; c < kChannels; ++c) n += (Mix_Playing(c) && !Mix_Paused(c));
    return n;
}

}  // namespace plat::sdl
