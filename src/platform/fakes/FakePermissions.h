#pragma once
// Test fake: permissions granted or not per name; requests wait until the test answers.
#include "platform/EventQueue.h"
#include "platform/Permissions.h"

#include <map>
#include <string>
#include <vector>

namespace plat {

class FakePermissions : public Permissions {
public:
    explicit FakePermissions(EventQueue& q) : q_(q) {}
    std::map<std::string, bool> granted;                 // absent: not granted
    std::vector<std::string> requests;                   // every request, in order

    bool check(const std::string& p) const override {
        auto it = granted.find(p);
        return it != granted.end() && it->second;
    }
    void request(const std::string& p, std::function<void(bool)> cb) override {
        requests.push_back(p);
        pending_.push_back({p, std::move(cb)});
    }
    // Answers the oldest pending request of that permission (delivered at the next drain).
    bool answer(const std::string& p, bool grant) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->first != p) continue;
            auto cb = std::move(it->second);
            pending_.erase(it);
            granted[p] = grant;
            q_.post([cb = std::move(cb), grant] { if (cb) cb(grant); });
            return true;
        }
        return false;
    }
    size_t pendingCount() const { return pending_.size(); }

private:
    EventQueue& q_;
    std::vector<std::pair<std::string, std::function<void(bool)>>> pending_;
};

}  // namespace plat
