#pragma once
// Registers every scene of the game with the world; the first registered is the first scene.
namespace plat { class World; }

void registerScenes(plat::World& world);
