#include "state/Data.h"
#include "platform/World.h"
#include "platform/sdl/Backend.h"
#include "guests/Walk.h"
