/*
 * Looks the picture up in the world's resources once attached, and until then stores only its
 * path.
 */
#include "platform/Sprite.h"
#include "platform/World.h"

namespace plat {

void Sprite::setPicture(const std::string& path) {
    if (attached()) picture = world().resources().picture(path);
    else picture = Picture{path, {}, {}};
}

}  // namespace plat
