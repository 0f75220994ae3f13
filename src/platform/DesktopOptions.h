#pragma once
// The window's own command-line options, declared once here for the program's one parser
// (src/app/CommandLine.cpp, which hands them on in CommandLine::extra) and read back into this
// struct by the windowed start path:
//   --fullscreen                 fill the screen (letterboxed)
//   --size WxH                   window size (default 540x960)
//   --bench-frames N             draw N frames of the play scene as fast as possible, print
//                                frame-time percentiles, time to the first frame, peak memory
//   --bench-seconds S            play S seconds in real time at the frame cap (after the script,
//                                if any) and print the share of a core the game used
//   --record FILE                write the session as a driver script (replay with --headless)
//   --screenshot FILE            save the window as PNG (BMP for *.bmp) ...
//   --screenshot-after-frames N  ... after N frames (default 60), then quit
//   --font FILE                  the .ttf for texts (default: Nanum Gothic of fonts-nanum)
//   --no-sound                   do not open the sound device
//   --uncapped                   no 60 frames-per-second cap
//   --renderer NAME              SDL's render driver (software, opengl, opengles2; default auto)
// Plain C++ with no SDL in it, so builds without a window still know (and pass over) these.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace plat::sdl {

struct DesktopOptions {
    bool fullscreen = false;
    int width = 540;
    int height = 960;
    int64_t benchFrames = 0;
    int64_t benchSeconds = 0;
    std::string recordFile;
    std::string screenshotFile;
    int64_t screenshotAfterFrames = 60;
    std::string fontFile;
    bool sound = true;
    bool uncapped = false;
    std::string renderer;   // empty: chosen by the backend

    // Adds the window's options to a parser, filling `into` (which must outlive the parse);
    // returns them so a caller can tell them from its own.
    static std::vector<const CLI::Option*> declare(CLI::App& app, DesktopOptions& into);
    // Reads window options alone (those CommandLine::extra holds); on bad input nullopt and error.
    static std::optional<DesktopOptions> parse(const std::vector<std::string>& args, std::string& error);
    // The window options' part of --help.
    static std::string usage();
};

}  // namespace plat::sdl
