#include "GameSceneContext.h"

void buildMenus(GameSceneContext&) {
}
