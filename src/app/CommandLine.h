#pragma once
// The program's command line:
//   catcounter --headless [--data-dir DIR] [--seed N] [--scene NAME] [--assets DIR] --script FILE
//   catcounter [--data-dir DIR] [--seed N] [--scene NAME] [--assets DIR] [window options]
// One parser (the CLI11 library) knows every option, the window's included (declared in
// src/platform/DesktopOptions.cpp), so --help lists them all and an unknown option or a
// missing value is refused before anything starts.
#include <cstdint>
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
    // The window's options as given ("--fullscreen", "--bench-frames", "100"), in order, for the
    // desktop start path to read (plat::sdl::DesktopOptions::parse).
    std::vector<std::string> extra;

    // Parses argv; on bad input returns nullopt and sets error.
    static std::optional<CommandLine> parse(int argc, const char* const* argv, std::string& error);
    // --help: generated from the options themselves.
    static std::string usage();
};
