#pragma once
// The online game-services client: sign-in, achievements, leaderboard. Callbacks run on the
// main thread between frames. A client with an account on a services server also offers the
// board's rows, names, device links and cloud saves (online(), platform/OnlineAccount.h).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/OnlineAccount.h"

namespace plat {

class GameServicesClient {
public:
    virtual ~GameServicesClient() = default;
    virtual void initialize() = 0;                 // with the default client configuration
    virtual void enableDebugLog(bool on) = 0;
    virtual void activate() = 0;                   // make it the active social platform
    virtual bool isAuthenticated() const = 0;      // the local user is signed in
    virtual void authenticate(std::function<void(bool success)> callback) = 0;
    virtual void reportProgress(const std::string& achievementId, double progressPercent,
                                std::function<void(bool success)> callback) = 0;
    virtual void reportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> callback) = 0;
    virtual void showLeaderboardUI(const std::string& leaderboardId) = 0;
    // The account's online side; null for a client without one.
    virtual OnlineAccount* online() { return nullptr; }
};

}  // namespace plat
