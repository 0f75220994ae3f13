#pragma once
// The title scene (the first scene) and the intro story "TinlarkNIntro".
namespace plat { class World; }

void buildTitleScene(plat::World& world);
void buildIntroScene(plat::World& world);
