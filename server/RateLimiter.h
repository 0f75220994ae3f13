#pragma once
// Requests per second for one key (an address or an account), as token buckets: a burst of
// `burst` requests, refilled at `perSecond`. Kept in the process: each server process limits
// what reaches it, and losing the buckets (a restart) only forgives some requests. A rate of 0
// turns the limit off.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace services {

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}

    // 0 when the request may go on, else the whole seconds to wait before the next one.
    int64_t take(const std::string& key);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point at;
    };
    void sweep(std::chrono::steady_clock::time_point now);

    double rate_;
    double burst_;
    std::mutex m_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace services
