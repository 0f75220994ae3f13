#pragma once
// The title's start button: a new player goes to the intro story first, a returning one straight
// to the play scene.
#include "platform/Component.h"

class LoadScenes : public plat::Component {
    PLAT_COMPONENT(LoadScenes)
public:
    void LoadScene();
};
