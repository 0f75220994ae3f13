#include "shell/SceneMusic.h"

#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "state/PlayerData.h"

void SceneMusic::start() {
    auto* source = object().getComponent<plat::AudioSource>();
    if (!source) source = &object().addComponent<plat::AudioSource>();
    // The stores have loaded the options by now: they start before any scene's own objects.
    source->clip = clip;
    source->setLoop(true);
    source->setVolume(PlayerData::getOption().bgmVol);
    source->play();
}
