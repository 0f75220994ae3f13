#pragma once
// The tune of a scene without a sound manager (the title, the intro story): plays its looping
// clip from the scene's start at the music volume the player set in the options, on the
// AudioSource of its own object.
#include "platform/Component.h"

#include <string>

class SceneMusic : public plat::Component {
    PLAT_COMPONENT(SceneMusic)
public:
    std::string clip;

    void start() override;
};
