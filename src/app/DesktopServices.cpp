#include "app/DesktopServices.h"

#include "app/DesktopAds.h"
#include "app/DesktopGameServices.h"
#include "app/DesktopPermissions.h"
#include "app/Settings.h"
#if defined(__EMSCRIPTEN__)
#include "app/FetchTransport.h"
#include "app/WebGameServices.h"
#else
#include "app/OnlineGameServices.h"
#endif
#include "scenes/OnlineScreens.h"

#include "platform/World.h"

#include <memory>

void installDesktopServices(plat::World& world) {
    const DesktopServiceSettings& s = Settings::desktopServices();
    world.services().setPermissions(std::make_shared<DesktopPermissions>(world.events()));
    world.services().setAds(std::make_shared<DesktopAds>(world, s));
    // With a services server set, the account lives there and the board is the game's own screen.
#if defined(__EMSCRIPTEN__)
    // The page sets it to its own origin when a services server answers there.
    if (!s.gameServicesServer.empty()) {
        world.services().setGameServices(std::make_shared<WebGameServices>(
            world, std::make_unique<FetchTransport>(world, s.gameServicesServer),
            [&world](const std::string& board) { openBoardScreen(world, board); }));
        return;
    }
#else
    if (!s.gameServicesServer.empty()) {
        world.services().setGameServices(std::make_shared<OnlineGameServices>(
            world, s.gameServicesServer, [&world](const std::string& board) { openBoardScreen(world, board); }));
        return;
    }
#endif
    world.services().setGameServices(std::make_shared<DesktopGameServices>(world, s));
}
