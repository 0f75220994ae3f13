#include "app/OnlineServicesPump.h"

#include "app/OnlineGameServices.h"
#include "platform/World.h"

OnlineServicesPump::~OnlineServicesPump() {
    if (auto c = client.lock()) c->closeGate();
}

void OnlineServicesPump::update() {
    // A world suspended (a full-screen video over the game) is the desktop's going to the
    // background: what has not gone up goes now.
    const bool suspended = world().suspended();
    if (suspended && !wasSuspended_)
        if (auto c = client.lock()) c->profileLeaving();
    wasSuspended_ = suspended;
}

void OnlineServicesPump::onApplicationQuit() {
    if (auto c = client.lock()) {
        c->profileLeaving();
        c->waitIdle(std::chrono::milliseconds(kQuitWaitMs));
    }
}
