#pragma once
// The online client's foothold in the world: an object kept across loads that gives the client
// a turn every frame (a waiting report's next try, a cloud save that is due), also while a
// screen over the game suspends it; that tells the client when the game goes to the background
// or ends (the last cloud save goes up; the desktop waits a few seconds for it); and, when the
// world itself goes, closes the client's way into the world's event queue, so no answer is
// posted into a queue that is gone.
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
