#pragma once
// The browser backend: the game in a page, on the browser's own APIs (no SDL, no emscripten
// ports). Like the other backends it installs itself as the world's devices:
//   - clock: fixed 1/60 s frames; the page's requestAnimationFrame loop decides how many frames
//     a display refresh runs (web/app.js), so game time is frame count as on the headless backend;
//   - input: pointer events (the mouse and the first finger) and the back key (Escape, the
//     browser's back gesture), pushed by the page in reference pixels, handed out one frame at a
//     time by the engine's InputQueue; typed text from the page's own text input;
//   - renderer: the frame as a CanvasDrawList, painted by the page with Canvas 2D (the SVG art
//     rasterised by the browser, texts in Nanum Gothic served with the page);
//   - audio: the sound bank's PCM played through WebAudio, one gain per source (web/audio.js);
//   - vibration: navigator.vibrate.
// Font metrics stay the engine's estimate, so layouts are the headless backend's exactly.
#include "platform/web/CanvasDrawList.h"
#include "platform/Device.h"
#include "platform/InputQueue.h"

#include <map>
#include <string>
#include <vector>

namespace plat {
class World;
}

namespace plat::web {

class WebBackend : public Clock, public InputSource, public Renderer, public AudioDevice, public Vibration {
public:
    explicit WebBackend(World& world);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Becomes the world's devices. ownClockAndInput false: keeps the world's clock and input
    // (a driver script run through the headless backend), taking only drawing, sound and vibration.
    void install(bool ownClockAndInput = true);

    // --- from the page
    InputQueue& input() { return input_; }
    // While false, frames are built but not painted (a script's frames before its last).
    void setPainting(bool on) { painting_ = on; }

    // --- device interfaces
    double nextFrameSeconds(int targetFrameRate) override;
    InputState poll() override;
    void draw(World& world) override;
    void apply(const AudioOp& op) override;
    void release(uint64_t sourceId) override;
    void vibrate() override;

    const CanvasDrawList& drawList() const { return list_; }

    // Sends one clip whose PCM the page is still waiting for (a tune played on its source before
    // its PCM was made); false when there is none. The page calls it one a refresh once the title
    // is up, so rendering a tune never holds up the first frames.
    bool sendPendingClip();

    // Past this many strings the page and the list both start their string tables afresh (the
    // gold counter alone makes a new text for every serving).
    static constexpr size_t kMaxStrings = 4096;

private:
    World& world_;
    InputQueue input_;
    CanvasDrawList list_;
    bool painting_ = true;
    struct PageClip {
        int id = 0;
        bool sent = false;
    };
    int clipId(const std::string& name, bool now);
    void send(const std::string& name, PageClip& clip);

    std::map<std::string, PageClip> clips_;
    std::vector<std::string> unsent_;   // in the order they were played
    Log::Sink previousSink_;
};

}  // namespace plat::web
