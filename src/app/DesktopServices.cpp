/*
 * Creates the three desktop services and hands them to the world, which must outlive them because
 * they keep references to it or to its event queue.
 */
#include "app/DesktopServices.h"

#include "app/DesktopAds.h"
#include "app/DesktopGameServices.h"
#include "app/DesktopPermissions.h"
#include "app/Settings.h"

#include "platform/World.h"

#include <memory>

void installDesktopServices(plat::World& world) {
    const DesktopServiceSettings& s = Settings::desktopServices();
    world.services().setPermissions(std::make_shared<DesktopPermissions>(world.events()));
    world.services().setAds(std::make_shared<DesktopAds>(world, s));
    world.services().setGameServices(std::make_shared<DesktopGameServices>(world, s));
}
