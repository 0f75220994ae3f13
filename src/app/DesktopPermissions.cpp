/*
 * Answers from a fixed list of three names, compared exactly. check replies at once, while request
 * posts its answer to the event queue.
 */
#include "app/DesktopPermissions.h"

#include "platform/EventQueue.h"

#include <array>

namespace {
const std::array<const char*, 3> kGranted = {
    "android.permission.RECORD_AUDIO",
    "android.permission.READ_EXTERNAL_STORAGE",
    "android.permission.WRITE_EXTERNAL_STORAGE",
};
}

DesktopPermissions::DesktopPermissions(plat::EventQueue& events) : events_(events) {}

bool DesktopPermissions::known(const std::string& permission) {
    for (const char* p : kGranted)
        if (permission == p) return true;
    return false;
}

bool DesktopPermissions::check(const std::string& permission) const { return known(permission); }

void DesktopPermissions::request(const std::string& permission, std::function<void(bool)> onAnswer) {
    const bool granted = known(permission);
    // The lambda holds the result and the callback but not this, so the answer does not need this
    // object to be alive.
    events_.post([cb = std::move(onAnswer), granted] { if (cb) cb(granted); });
}
