#pragma once
// The game's side of cloud saves on a services server: tells the account where the choice
// between two profiles is shown (`openChoice`, a screen built by the scenes), and reloads the
// stores and the scene when the cloud's profile was written over this device's. Lives on the
// long-lived game-services object; without an online account it does nothing.
#include "platform/Component.h"
#include "platform/OnlineAccount.h"

#include <functional>

class CloudProfile : public plat::Component {
    PLAT_COMPONENT(CloudProfile)
public:
    static inline plat::ComponentRef<CloudProfile> instance;

    std::function<void(plat::World&, const plat::CloudConflict&)> openChoice;

    void awake() override;
    // The player's choice on the screen: keep this device's profile, or take the cloud's.
    void choose(bool keepDevice);
    // The stores read the profile's files again and the scene starts over on them.
    void reloadProfile();
};
