#include "platform/EventQueue.h"

#include "platform/Log.h"

#include <exception>

namespace plat {

void EventQueue::post(std::function<void()> event) {
    std::lock_guard<std::mutex> lock(m_);
    q_.push_back(std::move(event));
}

size_t EventQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(m_);
        batch.swap(q_);
    }
    for (auto& e : batch) {
        if (!e) continue;
        try {
            e();
        } catch (const std::exception& ex) {
            logError(std::string("service event failed: ") + ex.what());
        }
    }
    return batch.size();
}

size_t EventQueue::pending() const {
    std::lock_guard<std::mutex> lock(m_);
    return q_.size();
}

}  // namespace plat
