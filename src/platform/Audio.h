#pragma once
// Pause and resume every audio source at once (the rewarded video does this).
#include "platform/Device.h"

#include <cstdint>
#include <set>

namespace plat {

class World;

class Audio {
public:
    explicit Audio(World& w) : world_(w) {}
    void pauseAll();
    void resumeAll();
    bool allPaused() const { return allPaused_; }

    // Used by AudioSource.
    void send(const AudioOp& op);
    uint64_t newSourceId() { return ++lastId_; }

private:
    World& world_;
    bool allPaused_ = false;
    uint64_t lastId_ = 0;
};

}  // namespace plat
