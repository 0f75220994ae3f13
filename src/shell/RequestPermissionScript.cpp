/*
 * Requests each permission not yet granted when the scene starts; the empty callback drops the
 * answer.
 */
#include "shell/RequestPermissionScript.h"

#include "platform/World.h"

void RequestPermissionScript::start() {
    auto& permissions = world().services().permissions();
    for (const char* p : kPermissions)
        if (!permissions.check(p)) permissions.request(p, [](bool) {});
}
