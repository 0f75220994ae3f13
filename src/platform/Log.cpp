/*
 * Sends each message to the one installed sink, or to stderr while none is set. The sink and the
 * keys logOnce() has seen share one process-wide state.
 */
#include "platform/Log.h"

#include <iostream>
#include <set>

namespace plat {

namespace {
struct LogState {
    Log::Sink sink;
    // The transparent comparator lets find() take a string_view without building a string.
    std::set<std::string, std::less<>> seen;
};
// Built on first use, so logging during static initialisation works.
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Sink Log::setSink(Sink sink) {
    Sink old = std::move(state().sink);
    state().sink = std::move(sink);
    return old;
}

void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    if (s.sink) {
        s.sink(level, message);
        return;
    }
    std::cerr << "[" << logLevelName(level) << "] " << message << '\n';
}

void Log::resetOnce() { state().seen.clear(); }

void log(LogLevel level, std::string_view message) { Log::write(level, message); }

void logOnce(LogLevel level, std::string_view key, std::string_view message) {
    auto& seen = state().seen;
    if (seen.find(key) != seen.end()) return;
    // Recorded before writing, so a sink that logs the same key again doesn't recurse.
    seen.emplace(key);
    Log::write(level, message);
}

}  // namespace plat
