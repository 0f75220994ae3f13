#pragma once
// Registers every scene of the game with the world; the first registered is the first scene.
#include <string>
#include <vector>

namespace plat { class World; }

void registerScenes(plat::World& world);
// The names registerScenes gives, in its order (the command line offers them before any world
// exists).
std::vector<std::string> sceneNames();
