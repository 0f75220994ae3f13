/*
 * Interprets text commands one line at a time and turns them into queued input, stepped frames or
 * a JSON dump. A line is split into words, its arguments are checked, and then the backend or
 * world is called; a failed check returns before that command acts. Press, move, release, key and
 * type only queue input, so a script needs a later command that runs frames for them to take
 * effect. Tap-tag and click run two frames themselves. Dumps share a log mark, so each reports
 * only what was logged after the one before.
 */
#include "platform/headless/Driver.h"

#include "platform/Button.h"
#include "platform/Collider.h"
#include "platform/DumpRegistry.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/Portability.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace plat {

namespace {
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

// The whole word must be a finite number: for "1.5x" parsing stops before the end and the word is
// refused.
bool toFloat(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = plat::fromChars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// As above for whole numbers; from_chars takes no leading plus, so "+5" is refused.
bool toInt(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// Centre of the topmost visible, enabled collider whose object has the tag.
std::optional<Vec2> tagCentre(World& w, const std::string& tag) {
    std::optional<Vec2> best;
    World::DrawKey bestKey{};
    int64_t index = 0;
    w.visitObjects([&](SceneObject& o) {
        // Counted before the tag filter, so it is the object's place in the whole walk, not among
        // the matches.
        const int64_t my = index++;
        // The walk skips inactive subtrees, so every object it reaches is active in the hierarchy.
        if (o.pendingDestroy() || o.tag() != tag) return;
        for (auto* c : o.getComponents<Collider>()) {
            if (!c->enabled()) continue;
            const World::DrawKey k = w.drawKey(o, my);
            // Strictly greater, so on equal keys the collider found first is kept.
            if (!best || bestKey < k) {
                best = c->worldCenter();
                bestKey = k;
            }
        }
    }, false);
    return best;
}

constexpr long long kMaxFrames = 100000000;   // a typo must not hang a run for days
}  // namespace

Driver::Driver(World& world, HeadlessBackend& backend) : world_(world), backend_(backend) {
    registerBuiltInSections();
}

void Driver::registerBuiltInSections() {
    // The sections capture nothing and get the world at dump time, so they do not depend on the
    // driver that registered them.
    DumpRegistry::add("scene", [](World& w) {
        Json j = Json::object();
        j.set("name", w.activeScene());
        return j;
    });
    DumpRegistry::add("frame", [](World& w) {
        Json j = Json::object();
        j.set("index", static_cast<long long>(w.time().frameCount()));
        j.set("time", w.time().time());
        return j;
    });
}

bool Driver::runCommand(const std::string& line, std::ostream& out, std::string& error) {
    const auto w = words(line);
    // Blank lines and comments succeed without doing anything; a comment may be indented because
    // the test looks at the first word.
    if (w.empty() || w[0][0] == '#') return true;
    const std::string& cmd = w[0];
    // Must pass before w[1] or w[2] is read, which is why callers put it first in their
    // conditions.
    auto args = [&](size_t n) {
        if (w.size() - 1 == n) return true;
        error = cmd + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        return false;
    };
    auto point = [&](Vec2& p) {
        double x, y;
        if (!toFloat(w[1], x) || !toFloat(w[2], y)) {
            error = cmd + ": bad coordinates";
            return false;
        }
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };
    // Looks the object up at the moment of the command; if it moves before the next frame, the
    // point does not follow.
    auto tagPoint = [&](Vec2& p) {
        auto c = tagCentre(world_, w[1]);
        if (!c) {
            error = cmd + ": no visible collider tagged " + w[1];
            return false;
        }
        p = *c;
        return true;
    };

    if (cmd == "frames") {
        long long n;
        if (!args(1)) return false;
        if (!toInt(w[1], n) || n < 0 || n > kMaxFrames) { error = "frames: bad count " + w[1]; return false; }
        // The limit of 100000000 also fits an int, so the cast loses nothing.
        backend_.runFrames(static_cast<int>(n));
    } else if (cmd == "seconds") {
        double s;
        if (!args(1)) return false;
        if (!toFloat(w[1], s) || s < 0 || s * 60 > kMaxFrames) { error = "seconds: bad duration " + w[1]; return false; }
        backend_.runSeconds(s);
    } else if (cmd == "press" || cmd == "move") {
        Vec2 p;
        if (!args(2) || !point(p)) return false;
        if (cmd == "press") backend_.pressWorld(p);
        else backend_.moveWorld(p);
    } else if (cmd == "release") {
        if (!args(0)) return false;
        backend_.release();
    } else if (cmd == "press-tag" || cmd == "move-tag") {
        Vec2 p;
        if (!args(1) || !tagPoint(p)) return false;
        if (cmd == "press-tag") backend_.pressWorld(p);
        else backend_.moveWorld(p);
    } else if (cmd == "tap-tag") {
        Vec2 p;
        if (!args(1) || !tagPoint(p)) return false;
        // The press gets a frame of its own before the release is queued, and the second frame
        // delivers the release.
        backend_.pressWorld(p);
        backend_.runFrames(1);
        backend_.release();
        backend_.runFrames(1);
    } else if (cmd == "wait-tag") {
        double s;
        if (!args(2)) return false;
        if (!toFloat(w[2], s) || s < 0 || s * 60 > kMaxFrames) { error = "wait-tag: bad duration " + w[2]; return false; }
        // The small tolerance keeps a product just above a whole number from adding a frame. With
        // 0.5 s the limit is 30: the tag is looked for up to 31 times with 30 frames between. With
        // 0 s it is looked for once and no frame runs.
        const int64_t limit = static_cast<int64_t>(std::ceil(s * 60 - 1e-6));
        for (int64_t i = 0; !tagCentre(world_, w[1]); ++i) {
            if (i >= limit) {
                error = "wait-tag: no visible collider tagged " + w[1] + " within " + w[2] + " s";
                return false;
            }
            backend_.runFrames(1);
        }
    } else if (cmd == "click") {
        if (w.size() < 2) { error = "click takes a name"; return false; }
        // Object names may hold spaces ("Main Camera"): the rest of the line is the name.
        std::string name = line.substr(line.find(cmd) + cmd.size());
        // Trims both ends, including the carriage return of a CRLF script, while spaces inside the
        // name stay.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        SceneObject* o = world_.find(name);
        if (!o) { error = "click: no object " + name; return false; }
        if (!o->getComponent<Button>()) { error = "click: " + name + " has no button"; return false; }
        // The press needs screen coordinates, and canvas objects convert without the camera that
        // world objects go through. The object's own position is used, not its collider's centre.
        const Vec2 centre = o->onCanvas() ? World::canvasToScreen(o->worldPosition()) : world_.worldToScreen(o->worldPosition());
        backend_.press(centre);
        backend_.runFrames(1);
        backend_.release();
        backend_.runFrames(1);
    } else if (cmd == "key") {
        if (!args(1)) return false;
        if (w[1] != "back") { error = "key: unknown key " + w[1]; return false; }
        backend_.backKey();
    } else if (cmd == "seed") {
        if (!args(1)) return false;
        unsigned long long n = 0;
        // Parsed as unsigned to allow the full 64-bit range; a minus sign is refused.
        auto r = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
        if (r.ec != std::errc() || r.ptr != w[1].data() + w[1].size()) { error = "seed: bad number " + w[1]; return false; }
        world_.random().setSeed(n);
    } else if (cmd == "type") {
        // The text is the rest of the line after one separating space, spaces and all: a
        // recording keeps what was typed exactly. It reaches the focused input field next frame.
        std::string text = line.substr(line.find(cmd) + cmd.size());
        // Only one separator goes: "type", two spaces and "hi" sends " hi" with one leading space.
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) { error = "type takes text"; return false; }
        backend_.typeText(text);
    } else if (cmd == "dump") {
        if (!args(0)) return false;
        Json dump = DumpRegistry::dump(world_);
        // Building this section moves the log mark, so it must happen once per dump.
        dump.set("log", logSinceLastDump());
        out << dump.dump() << std::endl;   // flushed: a reader on a pipe sees each dump as it happens
    } else {
        error = "unknown command " + cmd;
        return false;
    }
    return true;
}

Json Driver::logSinceLastDump() {
    const auto& logs = backend_.logs;
    // Taken from the running total, since the size of the kept record shrinks when it is trimmed
    // or cleared. With 300 new lines and 250 still held, kept is 250 and dropped starts at 50.
    const uint64_t fresh = backend_.logsRecorded - logMark_;
    logMark_ = backend_.logsRecorded;
    // The backend keeps a bounded record: what it gave up before this dump is counted, not shown.
    const size_t kept = static_cast<size_t>(std::min<uint64_t>(fresh, logs.size()));
    uint64_t dropped = fresh - kept;
    Json lines = Json::array();
    for (size_t i = logs.size() - kept; i < logs.size(); ++i) {
        const LogRecord& r = logs[i];
        // Lines of other levels are skipped without being counted, but lines the backend gave up
        // count whatever their level.
        if (r.level != LogLevel::Warning && r.level != LogLevel::Error) continue;
        // The earliest 200 are shown; later warnings and errors only raise the count.
        if (lines.size() >= kDumpedLogLines) {
            ++dropped;
            continue;
        }
        Json line = Json::object();
        line.set("level", logLevelName(r.level));
        line.set("message", r.message);
        lines.push(std::move(line));
    }
    Json j = Json::object();
    j.set("lines", std::move(lines));
    j.set("dropped", static_cast<long long>(dropped));
    return j;
}

int Driver::runScript(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    int lineNo = 0;
    while (std::getline(script, line)) {
        ++lineNo;
        std::string error;
        if (!runCommand(line, out, error)) {
            err << "script error at line " << lineNo << ": " << error << '\n';
            return kScriptError;
        }
        // A quit asked for by the game ends the script early and still counts as success.
        if (world_.app().quitRequested()) break;
    }
    out.flush();
    return kOk;
}

int Driver::runScriptText(const std::string& text, std::ostream& out, std::ostream& err) {
    std::istringstream in(text);
    return runScript(in, out, err);
}

}  // namespace plat
