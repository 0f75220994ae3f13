#include "app/CommandLine.h"
#include "app/Desktop.h"
#include "app/Headless.h"
#include "app/Settings.h"
#include "platform/App.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/Resources.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::string error;
    auto cl = CommandLine::parse(argc, argv, error);
    if (!cl) {
        std::cerr << "catcounter: " << error << '\n' << CommandLine::usage();
        return 2;
    }
    if (cl->help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (cl->version) {
        std::cout << "catcounter " << plat::App::version() << '\n';
        return 0;
    }
    // A refused settings line is written before any backend exists: it goes to stderr as ever, and
    // a headless run also hands it to its backend, so the driver's dump shows it.
    std::vector<plat::LogRecord> settingsLines;
    plat::Log::Sink previous = plat::Log::setSink([&settingsLines](plat::LogLevel level, std::string_view m) {
        std::cerr << "[" << plat::logLevelName(level) << "] " << m << '\n';
        settingsLines.push_back({level, std::string(m)});
    });
    Settings::load(cl->assetsDir.empty() ? plat::Resources::defaultAssetsDir() : cl->assetsDir).install();
    plat::Log::setSink(std::move(previous));
    if (cl->headless) return runHeadless(*cl, std::cout, std::cerr, settingsLines);
#if defined(CATCOUNTER_HAVE_SDL)
    return runDesktop(*cl);
#else
    std::cerr << "catcounter: this build has no window (SDL2 was not found when it was built); "
                 "use --headless --script FILE\n";
    return 1;
#endif
}
