#pragma once
// "GameScene" is built by several builder files, one per area of the game (play area, guests,
// menus, shell), with the vocabulary of SceneBuild.h. They share the handles that more than one
// of them needs through this context, and hand each component the handles it needs.
// Add a field when another builder needs one of your objects; never remove one.
#include "platform/SceneObject.h"

#include <initializer_list>

namespace plat {
class Button;
class World;
}
class SystemManager;

struct GameSceneContext {
    explicit GameSceneContext(plat::World& w) : world(w) {}
    plat::World& world;

    // Created by buildGameScene() before any area builder runs.
    plat::ObjectRef mainCamera;     // "Main Camera": the camera (and CameraShake)
    plat::ObjectRef gameManager;    // "GameManager": the play components live here
    plat::ObjectRef mainCanvas;     // the main screen canvas (heads-up texts, buttons, panels)

    // Filled by the area builders as they create shared objects.
    plat::ObjectRef bgmSlider;      // the sound manager's three volume bars (placed in options)
    plat::ObjectRef uiSlider;
    plat::ObjectRef seSlider;
    plat::ObjectRef gameOverPopup;  // the game-over dialog (the banner shows with it)
    plat::ComponentRef<plat::Button> gameOverContinue;   // its continue
    plat::ComponentRef<plat::Button> gameOverRestart;    // the "yes" of its restart from scratch
    plat::ObjectRef tutorial;       // the tutorial overlay (pages and controls added by menus):
                                    // the play builder creates it with its 19 empty pages
                                    // ("Page00".."Page18", hidden, handed to MainGameManager as
                                    // tutorialPages) and "SkipPopup"; fill those pages rather than
                                    // adding new ones
    plat::ComponentRef<SystemManager> systemManager;   // "SystemManager": the menus
    plat::ObjectRef counter;        // the counter in front of the cats (world, drawing order 5;
                                    // the cats are 3 and 4, the can 7): the tablecloth goes on it
};

// The area builders, called in this order by buildGameScene().
void buildPlayArea(GameSceneContext& ctx);    // GameScenePlay.cpp: cans, counter, texts, dialogs
void buildGuestArea(GameSceneContext& ctx);   // GameSceneGuests.cpp: cats, queue, paw, treats, sound
void buildMenus(GameSceneContext& ctx);       // GameSceneMenus.cpp: menu bar, panels, map, tutorial
void buildShellUi(GameSceneContext& ctx);     // GameSceneShell.cpp: options, quit, ads, services
void buildFeedback(GameSceneContext& ctx);    // GameSceneFeedback.cpp: the answers to the player's
                                              // actions, over what the others made

// Play is held while root shows, and resumes when it closes; the back key presses the first of
// the close controls that shows (list an inner dialog's close before the root's own).
void holdPlayWhileShown(GameSceneContext& ctx, plat::SceneObject& root, std::initializer_list<plat::Button*> closers);

// Builds the whole of "GameScene".
void buildGameScene(plat::World& world);
