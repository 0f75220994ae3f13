#pragma once
// The game-services client on the desktop: a local, offline account kept in the data directory
// (gameservices.json). Sign-in succeeds (unless a setting says it fails), achievement progress and
// reported scores are stored in that file, and the leaderboard screen is an overlay listing the
// board's rows. A leaderboard keeps one best score per player, and this account is the one player
// on the desktop: a report lower than the stored best changes nothing. Every callback arrives on
// the main thread between frames.
#include "app/Settings.h"
#include "platform/GameServicesClient.h"
#include "platform/Json.h"
#include "platform/SceneObject.h"

#include <map>
#include <memory>
#include <vector>

namespace plat { class World; }

class DesktopGameServices : public plat::GameServicesClient {
public:
    DesktopGameServices(plat::World& world, DesktopServiceSettings settings);

    static constexpr const char* kFileName = "/gameservices.json";
    void initialize() override;
    void enableDebugLog(bool on) override { debugLog_ = on; }
    void activate() override {}
    bool isAuthenticated() const override { return signedIn_; }
    void authenticate(std::function<void(bool success)> callback) override;
    void reportProgress(const std::string& achievementId, double progressPercent,
                        std::function<void(bool success)> callback) override;
    void reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> callback) override;
    void showLeaderboardUI(const std::string& leaderboardId) override;

    // The stored account (for tests and the leaderboard screen).
    double achievementProgress(const std::string& id) const;
    // The board's rows, best first: the local player's best score, or none before a report.
    std::vector<int64_t> bestScores(const std::string& leaderboardId) const;
    bool leaderboardShowing() const { return board_.alive(); }

private:
    void load();
    bool save();
    void answer(std::function<void(bool)> cb, bool ok);
    // Keeps `score` as the board's best when it beats the stored one; true when it changed.
    bool keepBest(const std::string& board, int64_t score);

    plat::World& world_;
    DesktopServiceSettings settings_;
    bool debugLog_ = false;
    bool loaded_ = false;
    bool signedIn_ = false;
    bool saveFailureLogged_ = false;
    std::map<std::string, double> achievements_;
    std::map<std::string, int64_t> best_;   // per leaderboard
    plat::ObjectRef board_;
};
