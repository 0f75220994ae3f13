#pragma once
// Installs the desktop implementations of the phone services (permissions, advertising, game
// services) into a world, with the desktop service settings in force.
namespace plat { class World; }

void installDesktopServices(plat::World& world);
