#include "LongLived.h"

#include "platform/World.h"

void addLongLivedObjects(plat::World&) {
    // Filled in as the stores and single-instance components land.
}
