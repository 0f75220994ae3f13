/*
 * Limits requests per key with token buckets: take() credits the bucket for the time since its
 * last call and spends one token or reports a wait, with m_ held throughout, including while it
 * calls sweep().
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace services {

namespace {
constexpr size_t kSweepAbove = 100000;   // keys kept before full buckets are dropped
}

int64_t RateLimiter::take(const std::string& key) {
    if (rate_ <= 0) return 0;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_);
    // Swept before the lookup, so the sweep cannot erase the bucket `it` refers to.
    if (buckets_.size() > kSweepAbove) sweep(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst_, b.tokens + elapsed * rate_);
        b.at = now;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return 0;
    }
    // At 0.2 tokens a second and 0.5 left, (1.0 - 0.5) / 0.2 is 2.5, so the caller waits 3.
    return std::max<int64_t>(1, static_cast<int64_t>(std::ceil((1.0 - b.tokens) / rate_)));
}

void RateLimiter::sweep(std::chrono::steady_clock::time_point now) {
    // A bucket that has refilled says nothing a new one would not.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.at).count();
        if (it->second.tokens + elapsed * rate_ >= burst_) it = buckets_.erase(it);
        else ++it;
    }
}

}  // namespace services
