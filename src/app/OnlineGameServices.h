#pragma once
// The game-services client on a services server (catcounter-services), for the desktop when
// `[game_services] server` is set. Every request goes out on a worker thread of its own, so no
// frame ever waits on the network; answers arrive on the main thread between frames, as the
// local stand-in's do.
//
// Kept beside the saves in the data directory:
//   gameservices-account.json  the account's token (file mode 0600) and the player's name;
//   gameservices-queue.json    reports not answered yet (ReportQueue): sent again later, with a
//                              delay that grows from 2 s to 5 minutes while the server is away;
//   gameservices-boards.json   the last board fetched, shown (with its time) when offline;
//   gameservices-cloud.json    the generation of the last cloud save and what it held.
// The token travels only in the Authorization header; it never reaches a log line or a dump.
//
// Sign-in: a device without a token asks for a new account; one with a token is signed in at
// once (the name is refreshed in the background). A failed or timed-out request answers failure.
// Cloud saves: the six save files go up as the export archive after a settled serving (at most
// once a minute) and when the game ends, with the generation of the last upload; a refusal
// because another device saved first (409), or a link to another device's account, fetches the
// cloud's copy: a device without progress takes it, and when both hold progress the player
// chooses (the game's conflict handler); the copy not chosen is kept as NAME.replaced.
#include "app/ReportQueue.h"
#include "platform/GameServicesClient.h"
#include "platform/Log.h"
#include "platform/OnlineAccount.h"
#include "state/SaveArchive.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace plat { class World; }
class ServicesConnection;
struct ServicesReply;

class OnlineGameServices : public plat::GameServicesClient,
                           public plat::OnlineAccount,
                           public std::enable_shared_from_this<OnlineGameServices> {
public:
    // `showBoard` opens the game's board screen (showLeaderboardUI hands it the board's id).
    OnlineGameServices(plat::World& world, std::string serverUrl,
                       std::function<void(const std::string& boardId)> showBoard = {});
    ~OnlineGameServices() override;

    static constexpr const char* kAccountFile = "/gameservices-account.json";
    static constexpr const char* kQueueFile = "/gameservices-queue.json";
    static constexpr const char* kBoardsFile = "/gameservices-boards.json";
    static constexpr const char* kCloudFile = "/gameservices-cloud.json";
    // The shortest time between two cloud saves after settled servings.
    static constexpr std::chrono::seconds kUploadInterval{60};
    static constexpr std::chrono::seconds kSettleGrace{1};
    static constexpr std::chrono::seconds kFirstRetry{2};
    static constexpr std::chrono::seconds kLongestRetry{300};
    // The board's rows fetched for the screen.
    static constexpr int kBoardRows = 50;

    // plat::GameServicesClient
    void initialize() override { start(); }
    void enableDebugLog(bool on) override { debugLog_ = on; }
    void activate() override {}
    bool isAuthenticated() const override { return signedIn_; }
    void authenticate(std::function<void(bool success)> callback) override;
    void reportProgress(const std::string& achievementId, double progressPercent,
                        std::function<void(bool success)> callback) override;
    void reportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> callback) override;
    void showLeaderboardUI(const std::string& leaderboardId) override;
    plat::OnlineAccount* online() override { return this; }

    // plat::OnlineAccount
    std::string playerName() const override { return name_; }
    void fetchBoard(const std::string& boardId, plat::BoardPeriod period, std::function<void(plat::Board)> callback) override;
    void changeName(const std::string& name, std::function<void(plat::Answer)> callback) override;
    void createLinkCode(std::function<void(plat::LinkCode)> callback) override;
    void redeemLinkCode(const std::string& code, std::function<void(plat::Answer)> callback) override;
    void profileSettled() override;
    void profileLeaving() override;
    void setConflictHandler(std::function<void(plat::CloudConflict)> handler) override { onConflict_ = std::move(handler); }
    void setProfileReplacedHandler(std::function<void()> handler) override { onReplaced_ = std::move(handler); }
    void resolveConflict(bool keepDevice) override;

    // Waits until the worker has nothing it could do now (its requests answered, the queue sent
    // or waiting for its next try), at most `timeout`. False when it is still busy. The answers
    // it posted arrive at the next drain of the world's events.
    bool waitIdle(std::chrono::milliseconds timeout);
    // The queue's next try comes now rather than after its delay (the server is known back).
    void retryNow();
    size_t queuedReports() const;
    bool conflictPending() const;
    // From then on nothing more is posted to the world (its event queue is about to go).
    void closeGate();

private:
    using Clock = std::chrono::steady_clock;
    struct Pending;

    void start();
    void run();
    void enqueue(std::function<void()> job);
    // Runs `event` on the main thread between frames, while the world is there to run it.
    void post(std::function<void()> event);
    void note(plat::LogLevel level, std::string line);
    // Worker: a token, creating an account when there is none; false when the server is away.
    bool ensureAccount(std::string& token, bool* created = nullptr);
    void refreshName(const std::string& token);
    void storeAccount(const std::string& token, const std::string& name);
    void forgetToken(const std::string& token);
    ServicesReply call(const char* method, const std::string& path, const std::string& token,
                       const std::string& body = {}, const std::string& ifMatch = {},
                       const std::string& contentType = "application/json");
    // Worker: one pass over the queue; false when it stopped at a report the server did not answer.
    bool drainReports();
    void upload();
    // Worker: fetches the cloud's copy and settles it against the device's.
    void checkCloud();
    void saveCloudState();
    void loadBoards();
    void saveBoards();

    plat::World& world_;
    const std::string serverUrl_;
    std::function<void(const std::string&)> showBoard_;
    std::atomic<bool> debugLog_{false};   // read by the worker

    // Main thread only.
    bool signedIn_ = false;
    std::string name_;
    std::map<uint64_t, std::vector<std::function<void(bool)>>> reportCallbacks_;
    std::function<void(plat::CloudConflict)> onConflict_;
    std::function<void()> onReplaced_;
    std::atomic<bool> started_{false};

    // Shared with the worker, under m_.
    mutable std::mutex m_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::string dataDir_;
    std::string token_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::unique_ptr<ReportQueue> queue_;
    Clock::time_point retryAt_{};
    std::chrono::seconds retryDelay_{kFirstRetry};
    bool uploadWanted_ = false;
    Clock::time_point uploadAt_{};
    std::chrono::seconds uploadDelay_{kFirstRetry};
    int64_t generation_ = 0;          // of the last cloud save this device knows; 0: none
    std::string uploadedHash_;        // SHA-256 of the archive last up (or taken from the cloud)
    bool conflictPending_ = false;
    std::vector<state::ArchiveFile> pendingCloud_;
    int64_t pendingGeneration_ = 0;

    // Worker only.
    std::unique_ptr<ServicesConnection> connection_;
    std::map<std::string, plat::Board> boards_;   // "BOARD|all", "BOARD|week"
    bool boardsLoaded_ = false;

    std::mutex gateMutex_;
    bool gateOpen_ = true;

    std::thread worker_;
};
