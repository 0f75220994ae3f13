#pragma once
// The online game-services client's foothold in the world: an object kept across loads that
// tells the client when the game ends (the last cloud save goes up, waited for a few seconds)
// and, when the world itself goes, closes the client's way into the world's event queue, so the
// worker never posts into a queue that is gone.
#include "platform/Component.h"

#include <memory>

class OnlineGameServices;

class OnlineServicesPump : public plat::Component {
    PLAT_COMPONENT(OnlineServicesPump)
public:
    OnlineServicesPump() = default;
    OnlineServicesPump(const OnlineServicesPump&) = default;
    ~OnlineServicesPump() override;

    std::weak_ptr<OnlineGameServices> client;
    // The longest the end of the game waits for the last upload.
    static constexpr int kQuitWaitMs = 4000;

    void update() override;
    void onApplicationQuit() override;

private:
    bool wasSuspended_ = false;
};
