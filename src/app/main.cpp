#include "CommandLine.h"
#include "Desktop.h"
#include "Headless.h"
#include "Settings.h"
#include "platform/App.h"
#include "platform/Resources.h"

#include <iostream>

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
    Settings::load(cl->assetsDir.empty() ? plat::Resources::defaultAssetsDir() : cl->assetsDir).install();
    if (cl->headless) return runHeadless(*cl, std::cout, std::cerr);
#if defined(CATCOUNTER_HAVE_SDL)
    return runDesktop(*cl);
#else
    std::cerr << "catcounter: this build has no window (SDL2 was not found when it was built); "
                 "use --headless --script FILE\n";
    return 1;
#endif
}
