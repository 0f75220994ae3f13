#pragma once
// Clips by name. PCM comes from the synthesiser (src/platform/audio/Synth.h) when it is
// built in; otherwise every clip name is accepted with a default length and no samples.
#include "platform/Portability.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plat {

struct Clip {
    std::string name;
    std::vector<int16_t> samples;   // mono
    int sampleRate = 44100;
    double length = 0.0;            // seconds
};

class SoundBank {
public:
    explicit SoundBank(std::string assetsDir = {});
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    void setAssetsDir(std::string dir) { assetsDir_ = std::move(dir); }
    // The clip, rendered once and cached for the process; nullptr for an unknown name (logged once).
    // Safe to call while a warm-up runs: a clip the warm-up is rendering is waited for, not
    // rendered twice.
    std::shared_ptr<const Clip> clip(const std::string& name);
    // 0 for an unknown clip. Known from the definitions without rendering the clip, so asking
    // for a tune's length (every play does) never waits for its samples.
    double length(const std::string& name);
    bool has(const std::string& name) { return clip(name) != nullptr; }
    // True once the clip's samples are there to take (or the name is unknown, which has none);
    // false while it still waits to be rendered. Never waits itself.
    bool ready(const std::string& name);

    // Renders every defined clip on a thread of its own, so that the first play of a sound (the
    // music above all: tens of milliseconds to render) never holds up a frame; the tunes go
    // first, as a scene starts its tune at once. The thread stops between clips when the bank
    // is destroyed. A build without threads (the browser's) renders them a clip a call of
    // warmUpStep() instead.
    void warmUp();
    // Without threads: renders the next clip of the warm-up that warmUp() began; false once every
    // clip is rendered (or with threads, where the warm-up thread does the work).
    bool warmUpStep();

private:
    std::string assetsDir_;
    struct Pending;
    std::unique_ptr<Pending> pending_;   // the warm-up of a build without threads
    std::thread warmer_;
    std::shared_ptr<std::atomic<bool>> stopWarmer_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace plat
