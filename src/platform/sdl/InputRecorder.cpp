/*
 * Turns the stream of input frames into script lines. Each poll compares the new state with the
 * last: a frame without commands only raises the idle count, while one with commands first writes
 * the idle frames before it. Nothing is written until the file is open, and the last idle count
 * reaches it through finish().
 */
#include "platform/sdl/InputRecorder.h"

#include "platform/Log.h"
#include "platform/World.h"

#include <charconv>

namespace plat::sdl {

namespace {
// Shortest text that reads back as the same float.
std::string num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The script holds one command per line, so a line break inside typed text would start a new one.
std::string oneLine(const std::string& s) {
    std::string o;
    for (char c : s) o += (c == '\n' || c == '\r') ? ' ' : c;
    return o;
}
}  // namespace

InputRecorder::InputRecorder(World& world, InputSource& inner) : world_(world), inner_(inner) {}

InputRecorder::~InputRecorder() { finish(); }

bool InputRecorder::open(const std::string& file, uint64_t seed, const std::string& scene, bool startSeeded) {
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) {
        logError("cannot write the recording " + file);
        return false;
    }
    out_ << "# catcounter recording, version " << App::version() << "\n"
         << "# replay: catcounter --headless" << (startSeeded ? " --seed " + std::to_string(seed) : std::string())
         << (scene.empty() ? "" : " --scene " + scene) << " --data-dir <a copy of the data directory as it was> --script "
         << file << "\n"
         << "seed " << seed << "\n";
    out_.flush();
    // From here on the draws are the replay's: it runs the same "seed" line before any frame.
    world_.random().setSeed(seed);
    logInfo("recording the session to " + file);
    return true;
}

std::string InputRecorder::commandsFor(const InputState& s, const InputState& before, Vec2 w) {
    std::string out;
    const std::string at = num(w.x) + " " + num(w.y);
    if (s.pointerDown) {
        out += "press " + at + "\n";
    } else if ((s.pointerHeld || s.pointerUp) && !(s.pointerScreen == before.pointerScreen)) {
        // Screen positions are compared, so a camera moving under a still pointer writes nothing.
        out += "move " + at + "\n";
    }
    // Comes after the move, so a pointer that moved as it lifted is released at its last position.
    if (s.pointerUp) out += "release\n";
    if (s.backReleased) out += "key back\n";
    if (s.backspaces > 0) out += "# erase " + std::to_string(s.backspaces) + "\n";
    if (!s.textTyped.empty()) out += "type " + oneLine(s.textTyped) + "\n";
    if (s.submit) out += "# submit\n";
    return out;
}

InputState InputRecorder::poll() {
    const InputState s = inner_.poll();
    if (!out_.is_open()) return s;
    const std::string cmds = commandsFor(s, last_, world_.screenToWorld(s.pointerScreen));
    last_ = s;
    if (cmds.empty()) {
        ++idle_;
        return s;
    }
    if (idle_ > 0) out_ << "frames " << idle_ << "\n";
    idle_ = 0;
    // The commands apply to the frame about to run; the frame itself is the next idle count.
    out_ << cmds;
    // Three idle frames, a press and two idle frames give "frames 3", the press, then "frames 3":
    // the press's own frame is in the second count.
    ++idle_;
    out_.flush();
    return s;
}

void InputRecorder::finish() {
    if (!out_.is_open()) return;
    if (idle_ > 0) out_ << "frames " << idle_ << "\n";
    // Back at zero, so a second call adds no line.
    idle_ = 0;
    out_.flush();
}

}  // namespace plat::sdl
