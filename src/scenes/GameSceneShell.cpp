#include "GameSceneContext.h"

void buildShellUi(GameSceneContext&) {
}
