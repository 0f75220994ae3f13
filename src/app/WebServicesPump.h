#pragma once
// The page's online client's foothold in the world: an object kept across loads that gives the
// client a turn every frame (a waiting report's next try, a cloud save that is due), also while
// a screen over the game suspends it.
#include "platform/Component.h"

#include <memory>

class WebGameServices;

class WebServicesPump : public plat::Component {
    PLAT_COMPONENT(WebServicesPump)
public:
    WebServicesPump() = default;
    WebServicesPump(const WebServicesPump&) = default;

    std::weak_ptr<WebGameServices> client;

    void update() override;
    void onApplicationQuit() override;
};
