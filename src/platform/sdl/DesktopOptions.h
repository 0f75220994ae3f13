#pragma once
// The window's own command-line options (those main()'s parser leaves to the backend):
//   --fullscreen                 fill the screen (letterboxed)
//   --size WxH                   window size (default 540x960)
//   --bench-frames N             draw N frames of the play scene as fast as possible, print
//                                frame-time percentiles, time to the first frame, peak memory
//   --record FILE                write the session as a driver script (replay with --headless)
//   --screenshot FILE            save the window as PNG (BMP for *.bmp) ...
//   --screenshot-after-frames N  ... after N frames (default 60), then quit
//   --font FILE                  the .ttf for texts (default: Nanum Gothic of fonts-nanum)
//   --no-sound                   do not open the sound device
//   --uncapped                   no 60 frames-per-second cap
//   --renderer NAME              SDL's render driver (software, opengl, opengles2; default auto)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::sdl {

struct DesktopOptions {
    bool fullscreen = false;
    int width = 540;
    int height = 960;
    int64_t benchFrames = 0;
    std::string recordFile;
    std::string screenshotFile;
    int64_t screenshotAfterFrames = 60;
    std::string fontFile;
    bool sound = true;
    bool uncapped = false;
    std::string renderer;   // empty: chosen by the backend

    static std::optional<DesktopOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

}  // namespace plat::sdl
