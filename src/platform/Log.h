#pragma once
// Maintainer log. Lines go to the sink the backend installs (stderr by default);
// the headless backend records them for tests. Never log secrets.
#include <functional>
#include <string>
#include <string_view>

namespace plat {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m) { log(LogLevel::Info, m); }
inline void logWarning(std::string_view m) { log(LogLevel::Warning, m); }
inline void logError(std::string_view m) { log(LogLevel::Error, m); }

// Logs the message only the first time this exact key is seen in the process
// (missing pictures, unknown animation names: one line, not one per frame).
void logOnce(LogLevel level, std::string_view key, std::string_view message);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    // Replaces the sink; returns the previous one so a scope can restore it.
    static Sink setSink(Sink sink);
    static void write(LogLevel level, std::string_view message);
    // Forget the keys logOnce has seen (tests start from a clean slate).
    static void resetOnce();
};

}  // namespace plat
