#include "GameSceneContext.h"

void buildGuestArea(GameSceneContext&) {
}
