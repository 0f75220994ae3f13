#pragma once
// The screens of an account on a services server, drawn in the game's style: the board screen
// (BoardScreen), "기기 연결" in the options (DeviceLink) and the choice between this device's
// profile and the cloud's (CloudProfile). Without an online account none of them is built, and
// the game keeps the platform client's own screens.
#include "platform/OnlineAccount.h"

#include <string>

namespace plat {
class SceneObject;
class World;
}
struct GameSceneContext;

// Opens the board screen "LeaderboardScreen" over everything (the game waits under it, as under
// the platform's own board) until its "LeaderboardCloseButton" closes it.
void openBoardScreen(plat::World& world, const std::string& boardId);

// The options panel's "DeviceLinkButton" and the box it opens ("DeviceLinkBox"), when the
// game-services client has an online account.
void buildDeviceLink(GameSceneContext& ctx, plat::SceneObject& optionsPopup, plat::SceneObject& optionsPanel);

// Opens "CloudChoiceScreen": both profiles side by side, and a button for each.
void openCloudChoice(plat::World& world, const plat::CloudConflict& conflict);
