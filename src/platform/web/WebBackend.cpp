#include "platform/web/WebBackend.h"

#include "platform/World.h"

#include <emscripten.h>

// The page's side (web/app.js sets Module.cc before the program starts).
// clang-format off
EM_JS(void, cc_js_strings_reset, (), { Module.cc.stringsReset(); });
EM_JS(void, cc_js_string, (int id, const char* text), { Module.cc.string(id, UTF8ToString(text)); });
EM_JS(void, cc_js_paint, (const float* cmds, int count, float r, float g, float b), {
    Module.cc.paint(HEAPF32.subarray(cmds >> 2, (cmds >> 2) + count * 17), count, r, g, b);
});
EM_JS(void, cc_js_clip, (int id, const int16_t* samples, int count, int rate), {
    Module.cc.audio.clip(id, HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
EM_JS(void, cc_js_audio, (int kind, double source, int clip, float volume, int loop), {
    Module.cc.audio.op(kind, source, clip, volume, loop !== 0);
});
EM_JS(void, cc_js_audio_release, (double source), { Module.cc.audio.release(source); });
EM_JS(void, cc_js_vibrate, (), { if (navigator.vibrate) navigator.vibrate(40); });
EM_JS(void, cc_js_log, (int level, const char* text), { Module.cc.log(level, UTF8ToString(text)); });
// clang-format on

namespace plat::web {

WebBackend::WebBackend(World& world) : world_(world) {
    // Log lines go to the browser's console at their level (a maintainer reads them there).
    previousSink_ = Log::setSink([](LogLevel level, std::string_view m) {
        const std::string line(m);
        cc_js_log(static_cast<int>(level), line.c_str());
    });
}

WebBackend::~WebBackend() {
    Log::setSink(std::move(previousSink_));
    auto d = world_.devices();
    if (d.clock == this) d.clock = nullptr;
    if (d.input == this) d.input = nullptr;
    if (d.renderer == this) d.renderer = nullptr;
    if (d.audio == this) d.audio = nullptr;
    if (d.vibration == this) d.vibration = nullptr;
    world_.setDevices(d);
}

void WebBackend::install(bool ownClockAndInput) {
    Devices d = world_.devices();
    if (ownClockAndInput) {
        d.clock = this;
        d.input = this;
    }
    d.renderer = this;
    d.audio = this;
    d.vibration = this;
    d.fonts = nullptr;   // the engine's estimate, as headless
    world_.setDevices(d);
}

double WebBackend::nextFrameSeconds(int targetFrameRate) { return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60); }

InputState WebBackend::poll() { return input_.take(); }

void WebBackend::draw(World& world) {
    if (!painting_) return;
    if (list_.stringCount() > kMaxStrings) {
        list_.resetStrings();
        cc_js_strings_reset();
    }
    list_.build(world);
    for (const auto& [id, text] : list_.takeNewStrings()) cc_js_string(id, text.c_str());
    const Color bg = list_.background();
    cc_js_paint(list_.commands().data(), static_cast<int>(list_.commandCount()), bg.r, bg.g, bg.b);
}

// The page's id of a clip (ids never reset: there are a few dozen clips). Its PCM goes to the
// page once: at once when now, else later from sendPendingClip(); the page starts a source's
// tune when its PCM comes. A clip with no samples never sends any, and plays silence.
int WebBackend::clipId(const std::string& name, bool now) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        it = clips_.emplace(name, PageClip{static_cast<int>(clips_.size()) + 1, false}).first;
        if (!now) unsent_.push_back(name);
    }
    if (now && !it->second.sent) send(name, it->second);
    return it->second.id;
}

void WebBackend::send(const std::string& name, PageClip& clip) {
    clip.sent = true;
    if (auto c = world_.sounds().clip(name); c && !c->samples.empty())
        cc_js_clip(clip.id, c->samples.data(), static_cast<int>(c->samples.size()), c->sampleRate);
}

bool WebBackend::sendPendingClip() {
    while (!unsent_.empty()) {
        const std::string name = unsent_.front();
        unsent_.erase(unsent_.begin());
        auto it = clips_.find(name);
        if (it == clips_.end() || it->second.sent) continue;
        send(name, it->second);
        return true;
    }
    return false;
}

void WebBackend::apply(const AudioOp& op) {
    // A one-shot is heard now or never, so its PCM goes at once; a source's own clip (the
    // tunes, the longest clips to make, come this way) may wait for its PCM.
    const int clip = op.clip.empty() ? 0 : clipId(op.clip, op.kind == AudioOp::Kind::PlayOneShot);
    cc_js_audio(static_cast<int>(op.kind), static_cast<double>(op.sourceId), clip, op.volume, op.loop ? 1 : 0);
}

void WebBackend::release(uint64_t sourceId) { cc_js_audio_release(static_cast<double>(sourceId)); }

void WebBackend::vibrate() { cc_js_vibrate(); }

}  // namespace plat::web
