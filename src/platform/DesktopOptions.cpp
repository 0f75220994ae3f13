/*
 * Maps the window's command-line options onto the fields of a DesktopOptions. The declaration
 * works on whichever parser it is handed, so the same options can join a larger command line or
 * stand alone. Parsing and the help text each build a short-lived parser of their own through
 * windowOnly. A field whose option is not given keeps its default from the struct.
 */
#include "platform/DesktopOptions.h"

#include "platform/CommandLineRules.h"

#include <CLI/CLI.hpp>

namespace plat::sdl {

namespace {

constexpr int64_t kMaxFrames = 100000000;   // a typo must not hang a run for days
// These bounds serve both the test and the refusal message, and keep the later casts to int from
// losing anything.
constexpr int64_t kMinSide = 64, kMaxSide = 16384;

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and is refused. Width and height are written only once both sides have passed, so a
// refused size leaves them alone.
bool windowSize(const std::string& v, int& width, int& height) {
    const size_t x = v.find('x');
    int64_t w = 0, h = 0;
    if (x == std::string::npos || !CommandLineRules::wholeNumber(v.substr(0, x), kMinSide, kMaxSide, w) ||
        !CommandLineRules::wholeNumber(v.substr(x + 1), kMinSide, kMaxSide, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::vector<const CLI::Option*> DesktopOptions::declare(CLI::App& app, DesktopOptions& o) {
    const std::string group = "Window options";
    // A braced list is evaluated left to right, so the options are registered, and shown in the
    // help, in this order.
    std::vector<CLI::Option*> added = {
        app.add_flag("--fullscreen", o.fullscreen, "fill the screen"),
        app.add_option_function<std::string>(
               "--size", [&o](const std::string& v) { windowSize(v, o.width, o.height); }, "window size (default 540x960)")
            ->type_name("WxH")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
            ->check(CLI::Validator(
                [](std::string& v) {
                    // Parses into throwaway locals just to judge the text. The library runs this
                    // check before the option's callback, which is why the callback can ignore the
                    // result of windowSize. A following option such as "--fullscreen" taken as the
                    // size is refused here too, as it has no valid sides.
                    int w = 0, h = 0;
                    return windowSize(v, w, h) ? std::string()
                                               : "needs WIDTHxHEIGHT (" + std::to_string(kMinSide) + " to " +
                                                     std::to_string(kMaxSide) + " each), not " + v;
                },
                "", "size")),
        CommandLineRules::whole(app, "--bench-frames", o.benchFrames, 1, kMaxFrames,
                                "draw N frames as fast as possible and print frame times"),
        CommandLineRules::whole(app, "--bench-seconds", o.benchSeconds, 1, 3600,
                                "play S seconds at the frame cap and print the share of a core used"),
        CommandLineRules::path(app, "--record", o.recordFile, "FILE", "write the session as a script for --headless --script"),
        CommandLineRules::path(app, "--screenshot", o.screenshotFile, "FILE",
                               "save a PNG of the window after --screenshot-after-frames N (60), then quit"),
        CommandLineRules::whole(app, "--screenshot-after-frames", o.screenshotAfterFrames, 1, kMaxFrames,
                                "the frame --screenshot waits for (default 60)"),
        CommandLineRules::path(app, "--font", o.fontFile, "FILE", "the font for texts (default: Nanum Gothic)"),
        app.add_flag_callback("--no-sound", [&o] { o.sound = false; }, "play without sound"),
        app.add_flag("--uncapped", o.uncapped, "no 60 frames-per-second cap"),
        CommandLineRules::text(app, "--renderer", o.renderer, "NAME",
                               "software, opengl or opengles2 (default auto: software when OpenGL is a software rasteriser)"),
    };
    std::vector<const CLI::Option*> out;
    // The group is the heading under which the help lists these options, apart from those of the
    // caller.
    for (CLI::Option* opt : added) out.push_back(opt->group(group));
    return out;
}

namespace {
// A parser of the window's options alone, for the start path that reads them back.
void windowOnly(CLI::App& app, DesktopOptions& o) {
    app.name("catcounter");
    app.description("--script FILE without --headless drives the window with a script; its 'screenshot FILE' lines "
                    "save PNGs.");
    // Called without a name, this removes the library's built-in help flag, so "--help" is
    // reported here as an unknown option instead of raising a help request.
    app.set_help_flag();
    DesktopOptions::declare(app, o);
}
}  // namespace

std::optional<DesktopOptions> DesktopOptions::parse(const std::vector<std::string>& args, std::string& error) {
    // Declared before the parser, which holds references into it, and so destroyed after it.
    DesktopOptions o;
    CLI::App app;
    windowOnly(app, o);
    // The library reads a vector from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // The last argument lets describe name an option whose value is missing; back() on an
        // empty list would be undefined. Fields filled before the failure are dropped with the
        // struct.
        error = CommandLineRules::describe(e, app, args.empty() ? std::string() : args.back());
        return std::nullopt;
    }
    return o;
}

std::string DesktopOptions::usage() {
    // Nothing is parsed here; the struct exists only because declaring the options needs fields to
    // bind to.
    DesktopOptions o;
    CLI::App app;
    windowOnly(app, o);
    return app.help();
}

}  // namespace plat::sdl
