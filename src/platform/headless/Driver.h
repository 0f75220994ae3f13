#pragma once
// The automation driver: runs a script of commands on a headless world.
//   frames N | seconds S | press X Y | move X Y | release | press-tag TAG | move-tag TAG
//   tap-tag TAG | wait-tag TAG S | click NAME | key back | seed N | type TEXT | dump | # comment
// press/move take world coordinates; seed reseeds the game's random source; type sends the rest
// of the line to the focused input field in the next frame. A script error names its line; runScript returns 2 for
// it and 0 otherwise. The "dump" line is one JSON object of the DumpRegistry's sections, then
// "log": {"lines": [{"level", "message"}...], "dropped": N}, the warning and error lines written
// since the previous dump (at most kDumpedLogLines; "dropped" counts those left out and any the
// backend no longer kept). Log lines carry no secrets, so neither does this section.
#include "platform/Json.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace plat {

class World;
class HeadlessBackend;

class Driver {
public:
    Driver(World& world, HeadlessBackend& backend);

    static constexpr int kOk = 0;
    static constexpr int kScriptError = 2;

    // Runs every line; dumps go to `out`, errors to `err`. Stops at the first error.
    int runScript(std::istream& script, std::ostream& out, std::ostream& err);
    int runScriptText(const std::string& text, std::ostream& out, std::ostream& err);
    // One command; on error returns false and sets `error` (without the line number).
    bool runCommand(const std::string& line, std::ostream& out, std::string& error);

    // Sections the driver registers itself: "scene" and "frame".
    static void registerBuiltInSections();

    static constexpr size_t kDumpedLogLines = 200;

private:
    // The "log" section: the warning and error lines since the previous dump.
    Json logSinceLastDump();

    World& world_;
    HeadlessBackend& backend_;
    uint64_t logMark_ = 0;   // backend_.logsRecorded at the previous dump
};

}  // namespace plat
