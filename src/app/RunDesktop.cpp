// The windowed start path of main(): the game on the SDL backend. Three ways to run:
//   - play: the window, real time capped at 60 frames a second, until it is closed or the game quits;
//   - --script FILE: the driver's commands drive the window frame by frame (fixed 1/60 s frames,
//     as fast as it can draw), with 'screenshot FILE' lines; what the smoke tests use;
//   - --bench-frames N: N frames as fast as possible, then the frame-time figures.
#include "app/Desktop.h"

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/DesktopOptions.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/InputRecorder.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/TextRenderer.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;


// 'screenshot FILE' is the window's own script command; every other line goes to the driver.
bool screenshotLine(const std::string& line, std::string& file) {
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd) || cmd != "screenshot") return false;
    std::getline(in, file);
    file.erase(0, file.find_first_not_of(" \t"));
    file.erase(file.find_last_not_of(" \t\r") + 1);
    return true;
}

bool waitDrawnLine(const std::string& line) {
    std::istringstream in(line);
    std::string cmd, rest;
    return (in >> cmd) && cmd == "wait-drawn" && !(in >> rest);
}

// Frames until the window shows the scene that is loaded (a scene change is drawn once its
// pictures are ready), at most a few seconds.
void waitDrawn(plat::World& world, plat::sdl::SdlBackend& sdl) {
    const auto until = Clock::now() + std::chrono::seconds(5);
    do world.step();
    while (sdl.scene().holding() && Clock::now() < until && !sdl.quitRequested());
}

int runScripted(plat::World& world, plat::HeadlessBackend& headless, plat::sdl::SdlBackend& sdl, const std::string& path) {
    std::ifstream script(path);
    if (!script) {
        std::cerr << "catcounter: cannot read the script " << path << '\n';
        return plat::Driver::kScriptError;
    }
    plat::Driver driver(world, headless);
    std::string line;
    int lineNo = 0;
    while (std::getline(script, line)) {
        ++lineNo;
        std::string file, error;
        if (screenshotLine(line, file)) {
            if (file.empty()) error = "screenshot needs a file name";
            else if (!sdl.saveScreenshot(file)) error = "cannot write " + file;
        } else if (waitDrawnLine(line)) {
            waitDrawn(world, sdl);
        } else {
            driver.runCommand(line, std::cout, error);
        }
        if (!error.empty()) {
            std::cerr << "script error at line " << lineNo << ": " << error << '\n';
            return plat::Driver::kScriptError;
        }
        if (world.app().quitRequested() || sdl.quitRequested()) break;
    }
    std::cout.flush();
    return 0;
}

// Before a benchmark measures: the window shows the scene whole, every picture it asks for
// rasterised and a frame drawn with nothing missing. A scene's first frames wait (held) for its
// large pictures, which the workers rasterise in a few hundred milliseconds, the wide art of a
// tall window longest; frames run as fast as they can would spend the whole measurement inside
// that wait, timing frames of which nothing is drawn. The game runs at its own 60 frames a
// second meanwhile, as a player would see it, for a few seconds at most.
void settleDrawing(plat::World& world, plat::sdl::SdlBackend& sdl) {
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!sdl.quitRequested() && !world.app().quitRequested()) {
        const auto next = Clock::now() + std::chrono::microseconds(16667);
        world.step();
        const bool whole = !sdl.scene().holding() && sdl.pictures().missedThisFrame() == 0 &&
                           sdl.text().deferredThisFrame() == 0 && sdl.pictures().pendingCount() == 0;
        if (whole || Clock::now() >= until) return;
        std::this_thread::sleep_until(next);
    }
}

// CPU seconds this process has used so far, every thread's (the painter's and the picture
// workers' too), user and system.
double processCpuSeconds() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0.0;
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

// --bench-seconds: the game played in real time at the frame cap, as a player's machine runs it
// (after two seconds to settle), and what that costs: the CPU time of the whole process as a share of one core over the wall
// time. This is the figure that drains a laptop's or a phone's battery while the game sits on
// screen with only its idle animations running.
void benchSeconds(plat::World& world, plat::sdl::SdlBackend& sdl, int64_t seconds, bool capped) {
    sdl.setCapFrameRate(capped);
    auto d = world.devices();
    d.clock = &sdl;   // a script ran on the headless clock; from here on, real time
    world.setDevices(d);
    // The start's own work (the sound bank rendering its clips, the picture workers) settles
    // first: the figure is the state held, not the start.
    settleDrawing(world, sdl);
    const auto settled = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < settled && !sdl.quitRequested() && !world.app().quitRequested()) world.step();
    const int64_t steps0 = sdl.framesDrawn(), presented0 = sdl.framesPresented();
    const double cpu0 = processCpuSeconds();
    const auto t0 = Clock::now();
    const auto until = t0 + std::chrono::seconds(seconds);
    while (Clock::now() < until && !sdl.quitRequested() && !world.app().quitRequested()) world.step();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = processCpuSeconds() - cpu0;
    const int64_t steps = sdl.framesDrawn() - steps0, presented = sdl.framesPresented() - presented0;
    const auto& ss = sdl.scene().stats();
    std::printf("idle: %.1f s of %s at %dx%d (renderer %s): %lld frames, %lld of them presented\n", wall,
                world.activeScene().c_str(), sdl.letterbox().windowWidth, sdl.letterbox().windowHeight,
                sdl.rendererName().c_str(), static_cast<long long>(steps), static_cast<long long>(presented));
    std::printf("cpu: %.1f %% of a core (%.2f s of CPU in %.1f s)\n", wall > 0 ? 100.0 * cpu / wall : 0.0, cpu, wall);
    std::printf("  last frame: %d draw commands, %d runs of them (one a region) over %.1f %% of the screen\n", ss.drawCalls,
                ss.redrawnCalls, ss.dirtyShare * 100.0);
    std::fflush(stdout);
}

}  // namespace

int runDesktop(const CommandLine& given) {
    const auto started = Clock::now();
    std::string error;
    auto opt = plat::sdl::DesktopOptions::parse(given.extra, error);
    if (!opt) {
        std::cerr << "catcounter: " << error << '\n' << CommandLine::usage();
        return 2;
    }
    CommandLine cl = given;
    const bool scripted = !cl.script.empty();
    if (!opt->recordFile.empty() && scripted) {
        std::cerr << "catcounter: --record records a player, not a script\n";
        return 2;
    }
    // The recording reseeds the game's random source when it starts and writes the seed as its
    // first command. Without --seed the start itself runs on the default seed, as the replay's
    // does, so the replay needs no --seed either.
    const uint64_t recordSeed = cl.seed ? *cl.seed
                                        : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) %
                                              1000000007ull;
    const bool bench = opt->benchFrames > 0;
    const bool benchIdle = opt->benchSeconds > 0;
    if ((bench || benchIdle) && cl.scene.empty()) cl.scene = "GameScene";

    plat::World world;
    // A script drives the window through the headless backend's clock and input.
    std::unique_ptr<plat::HeadlessBackend> headless;
    if (scripted) headless = std::make_unique<plat::HeadlessBackend>(world, /*echoLog=*/true);

    plat::sdl::SdlOptions so;
    so.width = opt->width;
    so.height = opt->height;
    so.fullscreen = opt->fullscreen;
    so.sound = opt->sound;
    so.fontFile = opt->fontFile;
    so.renderer = opt->renderer;
    so.capFrameRate = !(opt->uncapped || bench);
    // A benchmark's frames are the game's own 1/60 s each, however fast they are drawn, as after
    // a script (whose clock steps so too): what moves in a frame is what moves at 60 a second.
    so.fixedStep = !opt->recordFile.empty() || bench;
    plat::sdl::SdlBackend sdl(world, so);
    if (!sdl.ok()) {
        std::cerr << "catcounter: " << sdl.error() << "\n(no display? use --headless --script FILE, or run under Xvfb)\n";
        return 1;
    }
    sdl.install(!scripted);

    plat::sdl::InputRecorder recorder(world, sdl.input());
    if (!opt->recordFile.empty()) {
        // Nothing the player does reaches the world until the recording is running.
        world.setDevices([&] { auto d = world.devices(); d.input = nullptr; return d; }());
    }

    double firstFrameMs = -1;
    // Every frame's interval; and those of the frames that were drawn and presented (a frame the
    // same as the one on the window, or held for its pictures, is neither).
    plat::sdl::FrameStats stats, renderStats, presentStats, presentedStats;
    plat::sdl::SceneRenderer::Stats lastDrawn;   // the last presented frame's draw commands
    int64_t presentedSeen = 0;
    std::vector<std::string> scriptScenes;   // the scene each frame showed (benchmarks)
    auto lastPresent = Clock::now();
    sdl.afterPresent = [&] {
        const auto now = Clock::now();
        const bool presented = sdl.framesPresented() != presentedSeen;
        presentedSeen = sdl.framesPresented();
        if (firstFrameMs < 0) firstFrameMs = std::chrono::duration<double, std::milli>(now - started).count();
        else {
            const double interval = std::chrono::duration<double>(now - lastPresent).count();
            stats.add(interval);
            if (presented) presentedStats.add(interval);
        }
        if (presented) lastDrawn = sdl.scene().stats();
        renderStats.add(sdl.lastRenderSeconds());
        presentStats.add(sdl.lastPresentSeconds());
        if (bench) scriptScenes.push_back(world.activeScene());
        lastPresent = now;
    };

    if (!prepareWorld(world, cl, std::cerr)) return 2;

    if (!opt->recordFile.empty() && recorder.open(opt->recordFile, recordSeed, cl.scene, cl.seed.has_value())) {
        auto d = world.devices();
        d.input = &recorder;
        world.setDevices(d);
    } else if (!opt->recordFile.empty()) {
        auto d = world.devices();
        d.input = &sdl.input();
        world.setDevices(d);
    }

    int rc = 0;
    if (scripted) {
        rc = runScripted(world, *headless, sdl, cl.script);
    }
    if (bench && scripted) {
        // What the script's frames cost: scene changes included (the title's start button,
        // say), the worst frame after the very first one is what a player would see as a hitch.
        const size_t worst = stats.worstIndex();
        const std::string scene = worst + 1 < scriptScenes.size() ? scriptScenes[worst + 1] : std::string("?");
        std::printf("script: %lld frames after the first; worst %.2f ms (frame %zu, %s); p99 %.2f ms; %zu over 33 ms\n",
                    static_cast<long long>(stats.count()), stats.max() * 1e3, worst + 2, scene.c_str(),
                    stats.percentile(99) * 1e3, stats.countOver(0.033));
    }
    if (benchIdle) {
        benchSeconds(world, sdl, opt->benchSeconds, !opt->uncapped);
    } else if (bench) {
        settleDrawing(world, sdl);
        stats = {};
        renderStats = {};
        presentStats = {};
        presentedStats = {};
        lastDrawn = {};
        const int64_t presented0 = sdl.framesPresented(), held0 = sdl.scene().framesHeld();
        lastPresent = Clock::now();
        for (int64_t i = 0; i < opt->benchFrames && !sdl.quitRequested() && !world.app().quitRequested(); ++i) world.step();
        const int64_t presented = sdl.framesPresented() - presented0, held = sdl.scene().framesHeld() - held0;
        std::printf("bench: %lld frames of %s at %dx%d (renderer %s), %lld of them drawn and presented, %lld held for pictures\n",
                    static_cast<long long>(stats.count()), world.activeScene().c_str(), sdl.letterbox().windowWidth,
                    sdl.letterbox().windowHeight, sdl.rendererName().c_str(), static_cast<long long>(presented),
                    static_cast<long long>(held));
        if (presented == 0)
            std::printf("  nothing on the screen changed: no frame was drawn, so the times below are the game's steps\n"
                        "  alone and say nothing of what drawing costs at this size\n");
        std::printf("frame ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f  mean %.2f\n", stats.percentile(50) * 1e3,
                    stats.percentile(90) * 1e3, stats.percentile(99) * 1e3, stats.max() * 1e3, stats.mean() * 1e3);
        if (presented > 0 && presented < static_cast<int64_t>(stats.count()))
            std::printf("  the %lld presented: p50 %.2f  p99 %.2f  max %.2f\n", static_cast<long long>(presentedStats.count()),
                        presentedStats.percentile(50) * 1e3, presentedStats.percentile(99) * 1e3, presentedStats.max() * 1e3);
        std::printf("  of which drawing: p50 %.2f  p99 %.2f; presenting: p50 %.2f  p99 %.2f\n", renderStats.percentile(50) * 1e3,
                    renderStats.percentile(99) * 1e3, presentStats.percentile(50) * 1e3, presentStats.percentile(99) * 1e3);
        if (presented > 0)
            std::printf("  last frame drawn: %d draw commands, %d runs of them (one a region) over %.0f %% of the screen\n",
                        lastDrawn.drawCalls, lastDrawn.redrawnCalls, lastDrawn.dirtyShare * 100.0);
        std::printf("first frame: %.1f ms after start\n", firstFrameMs);
        std::printf("peak memory: %.1f MB (pictures resident %.1f MB in %zu textures)\n",
                    static_cast<double>(plat::sdl::peakResidentBytes()) / (1024.0 * 1024.0),
                    static_cast<double>(sdl.pictures().residentBytes()) / (1024.0 * 1024.0), sdl.pictures().residentCount());
        std::fflush(stdout);
    } else if (!scripted) {
        // Play until the window closes or the game quits; an optional screenshot ends the run.
        while (!sdl.quitRequested() && !world.app().quitRequested()) {
            world.step();
            if (!opt->screenshotFile.empty() && sdl.framesDrawn() >= opt->screenshotAfterFrames) {
                if (!sdl.saveScreenshot(opt->screenshotFile)) rc = 1;
                break;
            }
        }
    }
    if (scripted && !opt->screenshotFile.empty() && !sdl.saveScreenshot(opt->screenshotFile)) rc = 1;
    recorder.finish();
    // However the run ended (the window closed, a quit confirmed, SDL's quit on SIGINT or SIGTERM,
    // the end of a script), the game keeps what changed since the last frame's save.
    world.notifyApplicationQuit();
    return rc;
}
