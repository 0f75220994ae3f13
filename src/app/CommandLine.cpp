#include "CommandLine.h"

#include <charconv>
#include <cstring>

const char* CommandLine::usage() {
    return "usage: catcounter [--headless --script FILE] [--data-dir DIR] [--seed N] [--scene NAME] [--assets DIR]\n"
           "  --headless       run without a window, driven by a script (see README)\n"
           "  --script FILE    the automation script (one command a line)\n"
           "  --data-dir DIR   where the save files live (default $XDG_DATA_HOME/catcounter)\n"
           "  --seed N         seed of the game's random draws\n"
           "  --scene NAME     start in this scene after the long-lived stores have started\n"
           "  --assets DIR     the assets directory\n"
           "  --version        print the version\n";
}

std::optional<CommandLine> CommandLine::parse(int argc, const char* const* argv, std::string& error) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (a == "--headless") c.headless = true;
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--version") c.version = true;
        else if (a == "--data-dir") { if (!value(c.dataDir)) return std::nullopt; }
        else if (a == "--scene") { if (!value(c.scene)) return std::nullopt; }
        else if (a == "--assets") { if (!value(c.assetsDir)) return std::nullopt; }
        else if (a == "--script") { if (!value(c.script)) return std::nullopt; }
        else if (a == "--seed") {
            std::string s;
            if (!value(s)) return std::nullopt;
            uint64_t n = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), n);
            if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
                error = "--seed needs a whole number, not " + s;
                return std::nullopt;
            }
            c.seed = n;
        } else if (a.rfind("--", 0) == 0) {
            // Left for the desktop backend; its value (if any) follows it.
            c.extra.push_back(a);
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) c.extra.push_back(argv[++i]);
        } else {
            error = "unexpected argument " + a;
            return std::nullopt;
        }
    }
    if (c.headless && c.script.empty() && !c.help && !c.version) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    return c;
}
