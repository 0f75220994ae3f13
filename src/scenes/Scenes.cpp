// Placeholder until the game's scenes land: one small scene so the driver has something to run.
#include "Scenes.h"

#include "GameSceneContext.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CircleCollider.h"
#include "platform/Text.h"
#include "platform/World.h"

void registerScenes(plat::World& world) {
    world.registerScene("Demo", [](plat::World& w) {
        auto& cam = w.createObject("Main Camera");
        cam.addComponent<plat::Camera>();
        auto& ball = w.createObject("Ball");
        ball.setTag("Ball");
        ball.addComponent<plat::CircleCollider>(1.f);
        auto& canvas = w.createObject("Canvas");
        canvas.addComponent<plat::Canvas>();
        auto& label = canvas.createChild("Label");
        label.addComponent<plat::Text>("catcounter", 60.f);
    });
    world.registerScene("GameScene", buildGameScene);
}
