#include "SoundBank.h"

#include "Log.h"

#if defined(CATCOUNTER_HAVE_SYNTH)
#include "audio/Synth.h"
#endif

namespace plat {

bool SoundBank::synthesiserBuiltIn() {
#if defined(CATCOUNTER_HAVE_SYNTH)
    return true;
#else
    return false;
#endif
}

std::shared_ptr<const Clip> SoundBank::clip(const std::string& name) {
    if (name.empty()) return nullptr;
    // Rendering is costly and the result never changes: one cache for the process.
    static std::map<std::string, std::shared_ptr<const Clip>> cache;
    const std::string key = assetsDir_ + '\n' + name;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto c = std::make_shared<Clip>();
    c->name = name;
#if defined(CATCOUNTER_HAVE_SYNTH)
    SynthClip s = synthesize(assetsDir_, name);
    if (s.samples.empty()) {
        logOnce(LogLevel::Warning, "clip:" + name, "unknown sound clip " + name);
        cache[key] = nullptr;
        return nullptr;
    }
    c->sampleRate = s.sampleRate > 0 ? s.sampleRate : 44100;
    c->samples = std::move(s.samples);
    c->length = static_cast<double>(c->samples.size()) / c->sampleRate;
#else
    c->length = kDefaultLength;
#endif
    cache[key] = c;
    return c;
}

double SoundBank::length(const std::string& name) {
    auto c = clip(name);
    return c ? c->length : 0.0;
}

}  // namespace plat
