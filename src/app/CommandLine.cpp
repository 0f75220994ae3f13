#include "app/CommandLine.h"

#include "platform/CommandLineRules.h"
#include "platform/DesktopOptions.h"
#include "scenes/Scenes.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>

using plat::CommandLineRules;

namespace {

// Every option of the program, on one parser; the window's are filled into `window`, of which
// only the tokens are kept (the desktop start path reads them back). Returns the window's.
std::vector<const CLI::Option*> declare(CLI::App& app, CommandLine& c, uint64_t& seed,
                                        plat::sdl::DesktopOptions& window) {
    app.name("catcounter");
    app.description("catcounter: guest cats queue at a little counter; open their cans. Without --headless it "
                    "opens a window.");
    CLI::Option* headless = app.add_flag("--headless", c.headless, "run without a window, driven by --script FILE");
    headless->needs(CommandLineRules::path(app, "--script", c.script, "FILE",
                                           "the automation script (one command a line; see README)"));
    CommandLineRules::path(app, "--data-dir", c.dataDir, "DIR",
                           "where the save files live (default $XDG_DATA_HOME/catcounter)");
    CommandLineRules::whole(app, "--seed", seed, "seed of the game's random draws");
    // Checked here, so a name that is no scene is refused before any window opens.
    CommandLineRules::choice(app, "--scene", c.scene, "NAME", "scene", sceneNames(),
                             "start in this scene after the long-lived stores have started");
    CommandLineRules::path(app, "--assets", c.assetsDir, "DIR", "the assets directory");
    // A version flag of the library's own kind ends the parse at once, so that --version (like
    // --help) is answered whatever else the line holds.
    app.set_version_flag("--version", "version", "print the version");
    return plat::sdl::DesktopOptions::declare(app, window);
}

}  // namespace

std::string CommandLine::usage() {
    CLI::App app;
    CommandLine c;
    uint64_t seed = 0;
    plat::sdl::DesktopOptions window;
    declare(app, c, seed, window);
    return app.help();
}

std::optional<CommandLine> CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    CLI::App app;
    CommandLine c;
    uint64_t seed = 0;
    plat::sdl::DesktopOptions window;
    const std::vector<const CLI::Option*> windowOptions = declare(app, c, seed, window);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        c.help = true;
        return c;
    } catch (const CLI::CallForVersion&) {
        c.version = true;
        return c;
    } catch (const CLI::ParseError& e) {
        error = CommandLineRules::describe(e, app, argc > 1 ? argv[argc - 1] : "");
        return std::nullopt;
    }
    if (app.count("--seed")) c.seed = seed;
    // The window's options go on as the tokens they were, in the order given.
    std::map<const CLI::Option*, size_t> taken;
    for (const CLI::Option* o : app.parse_order()) {
        if (std::find(windowOptions.begin(), windowOptions.end(), o) == windowOptions.end()) continue;
        const std::string& value = o->results().at(taken[o]++);
        if (o->get_expected_max() > 0) {
            c.extra.push_back(o->get_name());
            c.extra.push_back(value);
        } else {
            // A flag as it was given: bare, or with the value it was set to ("--fullscreen=false").
            c.extra.push_back(value == "true" ? o->get_name() : o->get_name() + "=" + value);
        }
    }
    return c;
}
