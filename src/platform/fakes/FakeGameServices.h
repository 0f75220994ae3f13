/*
 * Logs outgoing calls and holds each callback in one first-in, first-out line shared by sign-in,
 * progress and score requests. The test releases them one at a time with answerNext, which posts
 * the callback to the event queue, so two steps are needed before game code hears back: answer,
 * then drain. The queue is held by reference and must outlive this object.
 */
#pragma once
// Test fake of the game-services client: records calls; callbacks wait until the test
// answers them, then arrive at the next drain of the event queue.
#include "platform/EventQueue.h"
#include "platform/GameServicesClient.h"

#include <deque>
#include <string>
#include <vector>

namespace plat {

class FakeGameServices : public GameServicesClient {
public:
    explicit FakeGameServices(EventQueue& q) : q_(q) {}

    std::vector<std::string> calls;     // "initialize", "enableDebugLog", "activate", "authenticate", ...
    struct Progress { std::string id; double percent; };
    struct Score { int64_t score; std::string board; };
    std::vector<Progress> progressReports;
    std::vector<Score> scoreReports;
    std::vector<std::string> leaderboardsShown;
    bool authenticated = false;
    bool debugLog = false;

    void initialize() override { calls.push_back("initialize"); }
    void enableDebugLog(bool on) override { calls.push_back("enableDebugLog"); debugLog = on; }
    void activate() override { calls.push_back("activate"); }
    bool isAuthenticated() const override { return authenticated; }
    void authenticate(std::function<void(bool)> cb) override {
        calls.push_back("authenticate");
        pending_.push_back({Kind::Auth, std::move(cb)});
    }
    void reportProgress(const std::string& id, double pct, std::function<void(bool)> cb) override {
        calls.push_back("reportProgress");
        progressReports.push_back({id, pct});
        // Progress and score answers are of the other kind, so their success never changes the
        // signed-in flag.
        pending_.push_back({Kind::Other, std::move(cb)});
    }
    void reportScore(int64_t s, const std::string& board, std::function<void(bool)> cb) override {
        calls.push_back("reportScore");
        scoreReports.push_back({s, board});
        pending_.push_back({Kind::Other, std::move(cb)});
    }
    void showLeaderboardUI(const std::string& board) override {
        calls.push_back("showLeaderboardUI");
        leaderboardsShown.push_back(board);
    }

    // Answers the oldest pending callback (sign-in success also marks the user signed in).
    bool answerNext(bool success) {
        // False means only that nothing was waiting; a request answered with failure still returns
        // true.
        if (pending_.empty()) return false;
        auto p = std::move(pending_.front());
        pending_.pop_front();
        // Set before the callback is posted, so a sign-in callback already sees isAuthenticated as
        // true. A failed answer leaves the flag as it was.
        if (p.kind == Kind::Auth && success) authenticated = true;
        q_.post([cb = std::move(p.cb), success] { if (cb) cb(success); });
        return true;
    }
    size_t pendingCount() const { return pending_.size(); }

private:
    enum class Kind { Auth, Other };
    struct Pending { Kind kind; std::function<void(bool)> cb; };
    EventQueue& q_;
    std::deque<Pending> pending_;
};

}  // namespace plat
