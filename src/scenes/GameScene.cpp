// Builds "GameScene": the shared roots first, then each area of the game in turn. Components
// wake only after the whole scene is built, so a later area may still fill in fields of an
// earlier area's components.
#include "scenes/GameSceneContext.h"
#include "scenes/LongLived.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Pop.h"
#include "platform/World.h"
#include "play/MainGameControl.h"

void holdPlayWhileShown(GameSceneContext& ctx, plat::SceneObject& root, std::initializer_list<plat::Button*> closers) {
    plat::SceneObject* gm = ctx.gameManager.get();
    MainGameControl* control = gm ? gm->getComponent<MainGameControl>() : nullptr;
    if (!control) return;
    // Every pop-up and panel that holds play opens with the same short pop.
    if (!root.getComponent<plat::Pop>()) root.addComponent<plat::Pop>();
    std::vector<plat::ComponentRef<plat::Button>> refs;
    for (plat::Button* b : closers)
        if (b) refs.emplace_back(b);
    control->holds.add(root.ref(), std::move(refs));
}

void buildGameScene(plat::World& world) {
    addLongLivedObjects(world);

    GameSceneContext ctx(world);
    auto& camera = world.createObject("Main Camera");
    camera.addComponent<plat::Camera>();
    ctx.mainCamera = camera.ref();

    ctx.gameManager = world.createObject("GameManager").ref();

    auto& canvas = world.createObject("Canvas");
    canvas.addComponent<plat::Canvas>();
    ctx.mainCanvas = canvas.ref();

    buildPlayArea(ctx);
    buildGuestArea(ctx);
    buildMenus(ctx);
    buildShellUi(ctx);
    buildFeedback(ctx);
}
