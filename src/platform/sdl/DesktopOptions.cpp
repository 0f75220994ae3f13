/*
 * Turns the window's command-line arguments into a DesktopOptions, starting from the struct's
 * defaults and overwriting a field for each option met. One pass reads the list left to right, so
 * a repeated option keeps its last value. The first bad argument ends the pass with nullopt and a
 * message in `error`, which is left untouched on success.
 */
#include "DesktopOptions.h"

#include <charconv>

namespace plat::sdl {

namespace {
// from_chars skips no spaces and takes no plus sign, and the end-pointer test refuses trailing
// text, so "12a", " 12" and "" all fail. `out` may already hold an out-of-range number when this
// returns false.
bool whole(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}
}  // namespace

const char* DesktopOptions::usage() {
    return "window options:\n"
           "  --fullscreen                 fill the screen\n"
           "  --size WxH                   window size (default 540x960)\n"
           "  --bench-frames N             draw N frames as fast as possible and print frame times\n"
           "  --record FILE                write the session as a script for --headless --script\n"
           "  --screenshot FILE            save a PNG of the window after --screenshot-after-frames N (60), then quit\n"
           "  --font FILE                  the font for texts (default: Nanum Gothic)\n"
           "  --no-sound                   play without sound\n"
           "  --uncapped                   no 60 frames-per-second cap\n"
           "  --renderer NAME              software, opengl or opengles2 (default auto: software when OpenGL is a software rasteriser)\n"
           "  --script FILE (without --headless) drives the window with a script; 'screenshot FILE' lines save PNGs\n";
}

std::optional<DesktopOptions> DesktopOptions::parse(const std::vector<std::string>& a, std::string& error) {
    DesktopOptions o;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& k = a[i];
        // Moves `i` on to the value, so the loop's own ++i then skips it. `k` still refers to the
        // option, which keeps the later messages right. A following "--..." counts as a missing
        // value: "--record --uncapped" fails, while "-1" is taken and left to the range check.
        auto value = [&](std::string& out) {
            if (i + 1 >= a.size() || a[i + 1].rfind("--", 0) == 0) {
                error = k + " needs a value";
                return false;
            }
            out = a[++i];
            return true;
        };
        std::string v;
        if (k == "--fullscreen") o.fullscreen = true;
        else if (k == "--no-sound") o.sound = false;
        else if (k == "--uncapped") o.uncapped = true;
        else if (k == "--record") { if (!value(o.recordFile)) return std::nullopt; }
        else if (k == "--screenshot") { if (!value(o.screenshotFile)) return std::nullopt; }
        else if (k == "--font") { if (!value(o.fontFile)) return std::nullopt; }
        else if (k == "--renderer") { if (!value(o.renderer)) return std::nullopt; }
        else if (k == "--bench-frames" || k == "--screenshot-after-frames") {
            if (!value(v)) return std::nullopt;
            int64_t n = 0;
            if (!whole(v, 1, 100000000, n)) {
                error = k + " needs a whole number from 1, not " + v;
                return std::nullopt;
            }
            (k == "--bench-frames" ? o.benchFrames : o.screenshotAfterFrames) = n;
        } else if (k == "--size") {
            if (!value(v)) return std::nullopt;
            const size_t x = v.find('x');
            int64_t w = 0, h = 0;
            // "540x960" splits at index 3 into "540" and "960"; "540x960x2" fails because "960x2"
            // is not a whole number. The npos test must come first, as x + 1 would wrap to 0.
            if (x == std::string::npos || !whole(v.substr(0, x), 64, 16384, w) || !whole(v.substr(x + 1), 64, 16384, h)) {
                error = "--size needs WIDTHxHEIGHT (64 to 16384 each), not " + v;
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            error = "unknown option " + k;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace plat::sdl
