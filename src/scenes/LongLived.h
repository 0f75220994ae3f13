#pragma once
// The long-lived objects (the stores and the other single-instance components) that every scene
// carries. The first copy to wake becomes the instance and survives scene loads; the copies that
// later scenes bring destroy themselves, so starting in any scene finds the stores started first.
namespace plat { class World; }

void addLongLivedObjects(plat::World& world);
