#pragma once
// Events from services (ads, game services, permissions) are posted here from anywhere and
// run on the main thread between frames, when the World drains the queue.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace plat {

class EventQueue {
public:
    void post(std::function<void()> event);
    // Runs every event posted before the call; events they post wait for the next drain.
    size_t drain();
    size_t pending() const;

private:
    mutable std::mutex m_;
    std::vector<std::function<void()>> q_;
    // Whether q_ may hold events, written under m_: a frame with none posted (nearly every
    // frame) takes no lock. An event posted just after the look waits for the next drain, as
    // one posted just after the drain would.
    std::atomic<bool> posted_{false};
};

}  // namespace plat
