#pragma once
// Operating-system runtime permissions (e.g. "android.permission.VIBRATE").
#include <functional>
#include <string>

namespace plat {

class Permissions {
public:
    virtual ~Permissions() = default;
    virtual bool check(const std::string& permission) const = 0;
    // The answer arrives later, on the main thread, between frames.
    virtual void request(const std::string& permission, std::function<void(bool granted)> onAnswer) = 0;
};

}  // namespace plat
