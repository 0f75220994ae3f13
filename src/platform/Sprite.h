#pragma once
// A picture in world space (world units), drawn centred on its object.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"

namespace plat {

class Sprite : public Component {
    PLAT_COMPONENT(Sprite)
    PLAT_ENGINE_KIND(Sprite)
public:
    Picture picture;
    Vec2 size{1.f, 1.f};               // world units, multiplied by the object's world scale
    Color color{1.f, 1.f, 1.f, 1.f};
    bool flipX = false;
    void setPicture(const std::string& resourcePath);
};

}  // namespace plat
