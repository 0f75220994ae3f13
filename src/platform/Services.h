#pragma once
// Where the app (or a test) installs the service implementations. Game code asks here.
// A missing service is replaced by a do-nothing one, so no caller needs a null check.
#include "platform/AdsSdk.h"
#include "platform/GameServicesClient.h"
#include "platform/Permissions.h"
#include "platform/ProfileTransfer.h"

#include <memory>

namespace plat {

class Services {
public:
    Services();
    Permissions& permissions() { return *permissions_; }
    AdsSdk& ads() { return *ads_; }
    GameServicesClient& gameServices() { return *gameServices_; }
    ProfileTransfer& profileTransfer() { return *profileTransfer_; }

    void setPermissions(std::shared_ptr<Permissions> p);
    void setAds(std::shared_ptr<AdsSdk> a);
    void setGameServices(std::shared_ptr<GameServicesClient> g);
    void setProfileTransfer(std::shared_ptr<ProfileTransfer> t);

private:
    std::shared_ptr<Permissions> permissions_;
    std::shared_ptr<AdsSdk> ads_;
    std::shared_ptr<GameServicesClient> gameServices_;
    std::shared_ptr<ProfileTransfer> profileTransfer_;
};

}  // namespace plat
