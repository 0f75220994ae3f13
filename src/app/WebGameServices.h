#pragma once
// The game-services client on a services server for the page: the same account, reports,
// board, name, device link and cloud saves as the desktop's OnlineGameServices, with the same
// files under the page's /data (which the page keeps in IndexedDB) and the same shared protocol
// code (ServicesProtocol, ReportQueue, AtomicFile, the save archive), but without a thread:
// every request goes through a ServicesTransport that answers later, between frames, and the
// client carries on from there. One request is in flight at a time, in the order asked, as on
// the desktop's worker.
#include "app/ReportQueue.h"
#include "app/ServicesTransport.h"
#include "platform/GameServicesClient.h"
#include "platform/OnlineAccount.h"
#include "state/SaveArchive.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plat { class World; }

class WebGameServices : public plat::GameServicesClient,
                        public plat::OnlineAccount,
                        public std::enable_shared_from_this<WebGameServices> {
public:
    WebGameServices(plat::World& world, std::unique_ptr<ServicesTransport> transport,
                    std::function<void(const std::string& boardId)> showBoard = {});
    ~WebGameServices() override;

    static constexpr const char* kAccountFile = "/gameservices-account.json";
    static constexpr const char* kQueueFile = "/gameservices-queue.json";
    static constexpr const char* kBoardsFile = "/gameservices-boards.json";
    static constexpr const char* kCloudFile = "/gameservices-cloud.json";
    static constexpr std::chrono::seconds kUploadInterval{60};
    static constexpr std::chrono::seconds kSettleGrace{1};
    static constexpr std::chrono::seconds kFirstRetry{2};
    static constexpr std::chrono::seconds kLongestRetry{300};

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

    // Starts what is due now: a waiting report's next try, a cloud save. Every frame (the pump
    // object) and after each answer.
    void tick();
    size_t queuedReports() const { return queue_ ? queue_->entries().size() : 0; }

private:
    using Clock = std::chrono::steady_clock;
    using Done = std::function<void()>;
    using Job = std::function<void(Done)>;

    void start();
    void enqueue(Job job);
    void runNext();
    // Calls `then` on a later turn, never inside the caller (as the answers of the server do).
    void later(std::function<void()> then);
    void call(const char* method, const std::string& path, const std::string& token, std::function<void(ServicesReply)> then,
              const std::string& body = {}, const std::string& ifMatch = {},
              const std::string& contentType = "application/json", bool outlivesPage = false);
    // A token, creating an account when there is none; empty when the server is away.
    void ensureAccount(std::function<void(std::string token)> then);
    void storeAccount(const std::string& token, const std::string& name);
    void forgetToken(const std::string& token);
    void drainReports(Done done);
    void reportsAnswered(uint64_t seq, bool ok);
    void upload(Done done);
    void checkCloud(Done done);
    void saveCloudState();
    void loadBoards();
    void saveBoards();
    void retryLater();

    plat::World& world_;
    std::unique_ptr<ServicesTransport> transport_;
    std::function<void(const std::string&)> showBoard_;
    bool debugLog_ = false;
    bool started_ = false;
    std::string dataDir_;

    bool signedIn_ = false;
    std::string name_;
    std::string token_;
    std::unique_ptr<ReportQueue> queue_;
    std::map<uint64_t, std::vector<std::function<void(bool)>>> reportCallbacks_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    Clock::time_point retryAt_{};
    std::chrono::seconds retryDelay_{kFirstRetry};
    bool uploadWanted_ = false;
    bool leaving_ = false;            // the next upload may outlive the page
    Clock::time_point uploadAt_{};
    std::chrono::seconds uploadDelay_{kFirstRetry};
    int64_t generation_ = 0;
    std::string uploadedHash_;
    bool conflictPending_ = false;
    std::vector<state::ArchiveFile> pendingCloud_;
    int64_t pendingGeneration_ = 0;
    std::map<std::string, plat::Board> boards_;
    bool boardsLoaded_ = false;
    std::function<void(plat::CloudConflict)> onConflict_;
    std::function<void()> onReplaced_;
};
