/*
 * Drives the world with a fixed clock and a queue of input states, and notes what the game sends
 * to its devices. Input calls edit the last queued state or add one; each poll takes one from the
 * front, and an empty queue yields the current pointer state with no new events. The constructor
 * hooks the backend into the world and the log, so both must stay valid until the destructor
 * unhooks it.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/World.h"

#include <cmath>
#include <iostream>

namespace plat {

HeadlessBackend::HeadlessBackend(World& world, bool echoLog) : world_(world), echo_(echoLog) {
    Devices d;
    d.clock = this;
    d.input = this;
    d.renderer = this;
    d.audio = this;
    d.vibration = this;
    d.fonts = &fonts_;
    world_.setDevices(d);
    // The sink captures this object, so the previous one is saved for the destructor to put back.
    // Nested backends must therefore be destroyed in reverse order.
    previousSink_ = Log::setSink([this](LogLevel level, std::string_view m) {
        if (echo_) std::cerr << "[" << logLevelName(level) << "] " << m << '\n';
        recordLog(level, std::string(m));
    });
}

void HeadlessBackend::recordLog(LogLevel level, std::string message) {
    logs.push_back({level, std::move(message)});
    ++logsRecorded;
    trim(logs);
}

HeadlessBackend::~HeadlessBackend() {
    Log::setSink(std::move(previousSink_));
    world_.setDevices(Devices{});
}

void HeadlessBackend::runFrames(int n) {
    for (int i = 0; i < n; ++i) world_.step();
}

void HeadlessBackend::runSeconds(double seconds) {
    // Written as a negation so that NaN also returns here.
    if (!(seconds > 0)) return;
    // Whole frames, rounded up; the tiny tolerance keeps 0.5 s at exactly 30 frames.
    const int frames = static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6));
    runFrames(frames);
}

// Starts from the current pointer state, so a held pointer stays held.
InputState& HeadlessBackend::nextFrameInput() {
    if (queued_.empty()) {
        InputState s;
        s.pointerHeld = held_;
        s.pointerScreen = pos_;
        queued_.push_back(s);
    }
    return queued_.back();
}

void HeadlessBackend::press(Vec2 screen) {
    InputState& s = nextFrameInput();
    // One state never carries both edges. Press, release, press with no frames between fills three
    // states: down, up, down.
    if (s.pointerUp) {   // released in this frame already: the press goes to the next one
        InputState n;
        queued_.push_back(n);
    }
    InputState& t = queued_.back();
    pos_ = screen;
    held_ = true;
    t.pointerDown = true;
    t.pointerHeld = true;
    t.pointerScreen = screen;
}

void HeadlessBackend::move(Vec2 screen) {
    // After a press with no frame between, this replaces the press position too; a drag needs a
    // frame run first.
    InputState& s = nextFrameInput();
    pos_ = screen;
    s.pointerScreen = screen;
}

void HeadlessBackend::release() {
    InputState& s = nextFrameInput();
    if (s.pointerDown) {   // pressed in this frame: the release goes to the next one
        InputState n;
        n.pointerScreen = pos_;
        queued_.push_back(n);
    }
    InputState& t = queued_.back();
    // Changed at once, so pointerIsDown reflects the queued input before any frame has polled it.
    held_ = false;
    t.pointerUp = true;
    t.pointerHeld = false;
    t.pointerScreen = pos_;
}

void HeadlessBackend::pressWorld(Vec2 w) { press(world_.worldToScreen(w)); }
void HeadlessBackend::moveWorld(Vec2 w) { move(world_.worldToScreen(w)); }

void HeadlessBackend::tap(Vec2 screen) {
    press(screen);
    release();
}

void HeadlessBackend::tapWorld(Vec2 w) { tap(world_.worldToScreen(w)); }

void HeadlessBackend::backKey() { nextFrameInput().backReleased = true; }

// Appended, so several calls before a frame join into one text.
void HeadlessBackend::typeText(const std::string& utf8) { nextFrameInput().textTyped += utf8; }

// The running log total is left alone, because the driver subtracts its own mark from it.
void HeadlessBackend::clearRecords() {
    audio.clear();
    vibrations = 0;
    logs.clear();
}

bool HeadlessBackend::logged(const std::string& sub) const {
    for (const auto& l : logs)
        if (l.message.find(sub) != std::string::npos) return true;
    return false;
}

size_t HeadlessBackend::audioCount(const std::string& op, const std::string& clip) const {
    size_t n = 0;
    for (const auto& a : audio) n += (a.op == op && (clip.empty() || a.clip == clip));
    return n;
}

double HeadlessBackend::nextFrameSeconds(int) { return kFrameSeconds; }

InputState HeadlessBackend::poll() {
    if (queued_.empty()) {
        InputState s;
        s.pointerHeld = held_;
        s.pointerScreen = pos_;
        return s;
    }
    InputState s = queued_.front();
    queued_.pop_front();
    return s;
}

void HeadlessBackend::draw(World&) { ++framesDrawn; }

void HeadlessBackend::apply(const AudioOp& op) {
    audio.push_back({audioOpName(op.kind), op.sourceName, op.clip, op.volume, op.loop, world_.time().frameCount()});
    trim(audio);
}

void HeadlessBackend::vibrate() { ++vibrations; }

}  // namespace plat
