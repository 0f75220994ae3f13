#include "app/OnlineServicesPump.h"

#include "app/OnlineGameServices.h"
#include "platform/World.h"

OnlineServicesPump::~OnlineServicesPump() {
    if (auto c = client.lock()) c->closeGate();
}

void OnlineServicesPump::update() {
    auto c = client.lock();
    if (!c) return;
    // A world suspended (a full-screen video over the game) is the game's going to the
    // background: what has not gone up goes now.
    const bool suspended = world().suspended();
    if (suspended && !wasSuspended_) c->profileLeaving();
    wasSuspended_ = suspended;
    c->tick();
}

void OnlineServicesPump::onApplicationQuit() {
    if (auto c = client.lock()) {
        c->profileLeaving();
        // No frame is left to hand the answer over: the desktop waits for it here; the page
        // cannot wait, and its request outlives the page instead.
        c->waitIdle(std::chrono::milliseconds(kQuitWaitMs));
    }
}
