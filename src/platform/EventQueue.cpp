/*
 * Hands callbacks from the posting threads to the one that drains. drain() swaps the vector out
 * under the mutex and runs the batch after unlocking, so an event can call post() without
 * deadlock.
 */
#include "platform/EventQueue.h"

#include "platform/Log.h"

#include <exception>

namespace plat {

void EventQueue::post(std::function<void()> event) {
    std::lock_guard<std::mutex> lock(m_);
    q_.push_back(std::move(event));
    posted_.store(true, std::memory_order_release);
}

size_t EventQueue::drain() {
    if (!posted_.load(std::memory_order_acquire)) return 0;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_);
        batch.swap(q_);
        // Cleared under the same lock as the swap, so a later post() sets it again and its event
        // is not overlooked.
        posted_.store(false, std::memory_order_relaxed);
    }
    for (auto& e : batch) {
        if (!e) continue;
        try {
            e();
        } catch (const std::exception& ex) {
            logError(std::string("service event failed: ") + ex.what());
        }
    }
    // Empty and failed events count too.
    return batch.size();
}

size_t EventQueue::pending() const {
    std::lock_guard<std::mutex> lock(m_);
    return q_.size();
}

}  // namespace plat
