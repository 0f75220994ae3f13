#pragma once
// The headless backend: fixed 1/60 s frames, scripted input, and records of what the game
// did (audio operations, vibrations, log lines) for tests to assert on.
//
//   plat::World world;
//   plat::HeadlessBackend backend(world);   // installs itself as the world's devices and log sink
//   registerScenes(world); world.loadSceneNow("GameScene");
//   backend.tapWorld({0, -3});              // press this frame, release next frame
//   backend.runFrames(10);
#include "platform/Device.h"
#include "platform/Math.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace plat {

class World;

struct AudioRecord {
    std::string op;          // "play", "playOneShot", "stop", "pause", "resume", "setVolume", "setLoop", "pauseAll", "resumeAll"
    std::string source;      // the source's object name ("" for pauseAll/resumeAll)
    std::string clip;
    float volume = 1.f;
    bool loop = false;
    int64_t frame = 0;
};

struct LogRecord {
    LogLevel level;
    std::string message;
};

class HeadlessBackend : public Clock, public InputSource, public Renderer, public AudioDevice, public Vibration {
public:
    explicit HeadlessBackend(World& world, bool echoLog = false);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // --- running
    void runFrames(int n);
    // Whole frames covering the seconds (rounded up).
    void runSeconds(double seconds);

    // --- scripted input: each call applies to the next frame that runs
    void press(Vec2 screen);            // screen: reference pixels, top-left origin, y down
    void move(Vec2 screen);
    using AudioDevice::release;   // the device call stays visible beside the pointer one
    void release();
    void pressWorld(Vec2 world);        // through the world's main camera
    void moveWorld(Vec2 world);
    void tapWorld(Vec2 world);          // press next frame, release the frame after
    void tap(Vec2 screen);
    void backKey();
    void typeText(const std::string& utf8);
    bool pointerIsDown() const { return held_; }
    Vec2 pointerScreen() const { return pos_; }

    // --- records
    std::vector<AudioRecord> audio;
    int vibrations = 0;
    std::vector<LogRecord> logs;
    // Every line ever recorded, counting those the record limit or clearRecords() took away
    // since: the driver's dump tells by it which lines are new.
    uint64_t logsRecorded = 0;
    // Takes a line as the log sink does; for lines written before the backend existed.
    void recordLog(LogLevel level, std::string message);
    int64_t framesDrawn = 0;
    // Long soak runs keep memory bounded: past this many entries the older half of a record goes.
    size_t recordLimit = 200000;
    void clearRecords();
    bool logged(const std::string& substring) const;
    size_t audioCount(const std::string& op, const std::string& clip = {}) const;

    // --- device interfaces
    double nextFrameSeconds(int targetFrameRate) override;
    InputState poll() override;
    void draw(World& world) override;
    void apply(const AudioOp& op) override;
    void vibrate() override;

private:
    World& world_;
    bool echo_;
    EstimatedFontMetrics fonts_;
    Log::Sink previousSink_;
    struct Pending { InputState s; };
    std::deque<InputState> queued_;   // input for coming frames, one entry per frame
    bool held_ = false;
    Vec2 pos_{};
    InputState& nextFrameInput();
    template <class V> void trim(V& v) {
        if (recordLimit && v.size() > recordLimit) v.erase(v.begin(), v.begin() + static_cast<long>(v.size() / 2));
    }
    std::string pendingText_;
};

}  // namespace plat
