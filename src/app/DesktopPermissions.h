#pragma once
// Runtime permissions on the desktop: the Android permissions the game asks for count as granted
// (a desktop program holds them already), so the game never needs to request them. Any other name
// is not granted, and a request for it is refused, answered between frames like a real prompt.
#include "platform/Permissions.h"

#include <memory>

namespace plat { class EventQueue; }

class DesktopPermissions : public plat::Permissions {
public:
    explicit DesktopPermissions(plat::EventQueue& events);

    bool check(const std::string& permission) const override;
    void request(const std::string& permission, std::function<void(bool granted)> onAnswer) override;

    static bool known(const std::string& permission);

private:
    plat::EventQueue& events_;
};
