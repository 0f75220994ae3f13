#pragma once
// The program's command line:
//   catcounter --headless [--data-dir DIR] [--seed N] [--scene NAME] [--assets DIR] --script FILE
//   catcounter [--data-dir DIR] [--seed N] [--scene NAME] [--assets DIR]     (desktop window)
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::string scene;
    std::string assetsDir;
    std::string script;
    // Options this parser does not know but a backend may ("--fullscreen", "--bench-frames 100"):
    // kept in order for the desktop start path to read.
    std::vector<std::string> extra;

    // Parses argv; on bad input returns nullopt and sets error.
    static std::optional<CommandLine> parse(int argc, const char* const* argv, std::string& error);
    static const char* usage();
};
