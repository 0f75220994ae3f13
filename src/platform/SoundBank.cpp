#include "platform/SoundBank.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>

#include "platform/Log.h"

#include "platform/audio/Synth.h"
#include "platform/audio/SynthRender.h"

namespace plat {

namespace {

using ClipPtr = std::shared_ptr<const Clip>;

// Rendering is costly and the result never changes, so every bank of the process (a test makes
// many worlds) shares one cache. A clip is claimed before it is rendered, outside the lock, so a
// second asker waits for the one rendering instead of rendering it again.
class ClipCache {
public:
    static ClipCache& instance() {
        static ClipCache cache;
        return cache;
    }

    // The clip under `key`; `render` runs here when nobody has claimed it yet.
    template <class Render>
    ClipPtr get(const std::string& key, Render&& render) {
        std::promise<ClipPtr> mine;
        std::shared_future<ClipPtr> theirs;
        {
            std::lock_guard lock(mutex_);
            if (auto it = clips_.find(key); it != clips_.end())
                theirs = it->second;
            else
                clips_.emplace(key, mine.get_future().share());
        }
        if (theirs.valid()) return theirs.get();   // waits while another thread renders it
        ClipPtr c;
        try {
            c = render();
        } catch (...) {
            c = nullptr;   // a clip that cannot be made stays silent rather than hang its waiters
        }
        mine.set_value(c);
        return c;
    }

    bool claimed(const std::string& key) {
        std::lock_guard lock(mutex_);
        return clips_.count(key) != 0;
    }

    // Claimed and rendered.
    bool done(const std::string& key) {
        std::lock_guard lock(mutex_);
        auto it = clips_.find(key);
        return it != clips_.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_future<ClipPtr>> clips_;
};

std::string cacheKey(const std::string& assetsDir, const std::string& name) { return assetsDir + '\n' + name; }

// Every clip's length in seconds, from one parse of a directory's definitions.
class LengthTable {
public:
    static LengthTable& instance() {
        static LengthTable table;
        return table;
    }
    // nullopt: not a defined clip.
    std::optional<double> length(const std::string& assetsDir, const std::string& name) {
        std::lock_guard lock(mutex_);
        auto dir = dirs_.find(assetsDir);
        if (dir == dirs_.end()) {
            std::map<std::string, double> lengths;
            for (const synth::ClipDef& def : synth::loadLibrary(assetsDir).clips)
                lengths[def.name] = static_cast<double>(synth::clipSampleCount(def)) / synth::sampleRate;
            dir = dirs_.emplace(assetsDir, std::move(lengths)).first;
        }
        auto it = dir->second.find(name);
        if (it == dir->second.end()) return std::nullopt;
        return it->second;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::map<std::string, double>> dirs_;
};

// The looping tunes first: a scene starts its tune as it opens.
synth::Library tunesFirst(synth::Library lib) {
    std::stable_partition(lib.clips.begin(), lib.clips.end(), [](const synth::ClipDef& c) { return c.loop; });
    return lib;
}

ClipPtr makeClip(const std::string& name, std::vector<int16_t> samples) {
    if (samples.empty()) {
        logOnce(LogLevel::Warning, "clip:" + name, "unknown sound clip " + name);
        return nullptr;
    }
    auto c = std::make_shared<Clip>();
    c->name = name;
    c->sampleRate = synth::sampleRate;
    c->samples = std::move(samples);
    c->length = static_cast<double>(c->samples.size()) / c->sampleRate;
    return c;
}

}  // namespace

struct SoundBank::Pending {
    synth::Library lib;
    size_t next = 0;
};

SoundBank::SoundBank(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

SoundBank::~SoundBank() {
    // The warm-up stops between clips; what it rendered stays in the process-wide cache.
    stopWarmer_->store(true);
    if (warmer_.joinable()) warmer_.join();
}

std::shared_ptr<const Clip> SoundBank::clip(const std::string& name) {
    if (name.empty()) return nullptr;
    return ClipCache::instance().get(cacheKey(assetsDir_, name), [&]() -> ClipPtr {
        return makeClip(name, synthesize(assetsDir_, name).samples);
    });
}

double SoundBank::length(const std::string& name) {
    if (name.empty()) return 0.0;
    // A clip of no samples is no clip (see makeClip), whatever its definition says.
    if (auto seconds = LengthTable::instance().length(assetsDir_, name); seconds && *seconds > 0.0) return *seconds;
    auto c = clip(name);
    return c ? c->length : 0.0;
}

bool SoundBank::ready(const std::string& name) {
    if (name.empty()) return true;
    const std::string key = cacheKey(assetsDir_, name);
    if (ClipCache::instance().done(key)) return true;
    // A name with no definition has nothing to wait for (it plays silent).
    if (!LengthTable::instance().length(assetsDir_, name)) return true;
    // Nobody renders it: neither the warm-up (which renders every defined clip) nor another asker.
    if (!ClipCache::instance().claimed(key) && !warmer_.joinable() && !pending_) {
        clip(name);
        return true;
    }
    return false;
}

void SoundBank::warmUp() {
    if (warmer_.joinable()) return;
    auto render = [dir = assetsDir_](const std::atomic<bool>& stop) {
        // One parse of the definitions for all clips (a single clip's render parses them anew).
        const synth::Library lib = tunesFirst(synth::loadLibrary(dir));
        for (const synth::ClipDef& def : lib.clips) {
            if (stop.load()) return;
            const std::string key = cacheKey(dir, def.name);
            if (ClipCache::instance().claimed(key)) continue;
            ClipCache::instance().get(key, [&] { return makeClip(def.name, synth::renderClip(def)); });
        }
    };
#if PLAT_HAVE_THREADS
    warmer_ = std::thread([render, stop = stopWarmer_] { render(*stop); });
#else
    (void)render;
    if (!pending_) pending_ = std::make_unique<Pending>(Pending{tunesFirst(synth::loadLibrary(assetsDir_)), 0});
#endif
}

bool SoundBank::warmUpStep() {
    while (pending_ && pending_->next < pending_->lib.clips.size()) {
        const synth::ClipDef& def = pending_->lib.clips[pending_->next++];
        const std::string key = cacheKey(assetsDir_, def.name);
        if (ClipCache::instance().claimed(key)) continue;
        ClipCache::instance().get(key, [&] { return makeClip(def.name, synth::renderClip(def)); });
        return true;
    }
    pending_.reset();
    return false;
}

}  // namespace plat
