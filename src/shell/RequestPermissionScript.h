#pragma once
// Asks the operating system, when the scene starts, for the runtime permissions the game holds
// on a phone: each one not yet granted is requested, one after the other without waiting for an
// answer. The answers are not used.
#include "platform/Component.h"

#include <array>

class RequestPermissionScript : public plat::Component {
    PLAT_COMPONENT(RequestPermissionScript)
public:
    static constexpr std::array<const char*, 3> kPermissions = {
        "android.permission.RECORD_AUDIO",
        "android.permission.READ_EXTERNAL_STORAGE",
        "android.permission.WRITE_EXTERNAL_STORAGE",
    };

    void start() override;
};
