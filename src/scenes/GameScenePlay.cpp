#include "GameSceneContext.h"

void buildPlayArea(GameSceneContext&) {
}
