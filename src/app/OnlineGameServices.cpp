/*
 * Keeps a device's account, its achievement and score reports, its leaderboard copies and its
 * cloud save in step with a services server. The main thread adds jobs and reports under m_ and
 * wakes a worker, which makes the network calls and posts the results back through the world's
 * events. Failed reports and uploads are tried again after growing delays. When the server holds a
 * different profile, uploads stop until resolveConflict settles which one stays. start has to run
 * before any of this, since it loads the stored state and creates the queue, the connection and
 * the worker.
 */
#include "app/OnlineGameServices.h"

#include "app/AtomicFile.h"
#include "app/OnlineServicesPump.h"
#include "app/ServicesConnection.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Sha256.h"
#include "platform/World.h"
#include "state/ProfileFiles.h"
#include "state/SaveFile.h"


#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

using namespace services;

namespace {
int64_t unixNow() { return static_cast<int64_t>(std::time(nullptr)); }
}  // namespace

OnlineGameServices::OnlineGameServices(plat::World& world, std::string serverUrl,
                                       std::function<void(const std::string&)> showBoard)
    : world_(world), serverUrl_(std::move(serverUrl)), showBoard_(std::move(showBoard)) {}

// The worker looks at stop_ between steps, so a job under way is finished before join returns,
// while jobs still queued are not run.
OnlineGameServices::~OnlineGameServices() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Once this returns, no thread is still inside post using the world's queue, and later events are
// dropped without their callbacks. The gate has a mutex of its own because post is also reached
// with m_ held, as when upload logs a refusal.
void OnlineGameServices::closeGate() {
    std::lock_guard<std::mutex> lock(gateMutex_);
    gateOpen_ = false;
}

void OnlineGameServices::post(std::function<void()> event) {
    std::lock_guard<std::mutex> lock(gateMutex_);
    if (gateOpen_) world_.events().post(std::move(event));
}

void OnlineGameServices::note(plat::LogLevel level, std::string line) {
    // Lines of the worker thread join the log on the main thread, as every other line does.
    post([level, line = std::move(line)] { plat::log(level, line); });
}

// The body runs once, however many calls come through here. The stored account, queue and cloud
// state are read before the worker exists, so it finds them complete on its first pass.
void OnlineGameServices::start() {
    if (started_) return;
    started_ = true;
    const std::string dir = world_.app().dataDir();
    std::string token;
    if (auto doc = readJsonFile(dir + kAccountFile)) {
        if (const plat::Json* t = doc->find("token"); t && t->isString()) token = t->asString();
        if (const plat::Json* n = doc->find("name"); n && n->isString()) name_ = n->asString();
    } else if (std::error_code ec; fs::exists(dir + kAccountFile, ec)) {
        // Kept for a look rather than written over by the next account.
        state::setAside(dir + kAccountFile, "not a readable account file", "nothing; a new account is made");
    }
    auto queue = std::make_unique<ReportQueue>(dir + kQueueFile);
    queue->load();
    int64_t generation = 0;
    std::string uploaded;
    if (auto doc = readJsonFile(dir + kCloudFile)) {
        if (const plat::Json* g = doc->find("generation")) generation = g->asInt();
        if (const plat::Json* h = doc->find("uploaded"); h && h->isString()) uploaded = h->asString();
    }
    {
        std::lock_guard<std::mutex> lock(m_);
        dataDir_ = dir;
        token_ = token;
        queue_ = std::move(queue);
        generation_ = generation;
        uploadedHash_ = uploaded;
    }
    // A stored token counts as signed in before the server has been asked. If the server later
    // answers 401, forgetToken takes this back.
    if (!token.empty()) signedIn_ = true;

    auto& keeper = world_.createObject("OnlineGameServices");
    keeper.setRunsWhileSuspended(true);
    // The pump gets a weak pointer, so the object kept across loads does not keep the client
    // alive. In the constructor weak_from_this would still be empty, as no shared_ptr owns the
    // client by then.
    keeper.addComponent<OnlineServicesPump>().client = weak_from_this();
    world_.keepAcrossLoads(keeper.ref());

    connection_ = std::make_unique<ServicesConnection>(serverUrl_);
    // Started last, because run uses queue_ at once and its steps use connection_.
    worker_ = std::thread([this] { run(); });
    if (debugLog_) note(plat::LogLevel::Info, "game services (online): using the server at " + serverUrl_);
}

void OnlineGameServices::enqueue(std::function<void()> job) {
    start();
    {
        std::lock_guard<std::mutex> lock(m_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

// Takes one step per pass, in the order jobs, reports, upload, so that something asked for
// directly goes ahead of background traffic. The lock is released around the step, and busy_
// stands in for it: without the flag, waitIdle would see an empty job list and call the client
// idle while a request is still out.
void OnlineGameServices::run() {
    std::unique_lock<std::mutex> lock(m_);
    while (!stop_) {
        if (!jobs_.empty()) {
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            continue;
        }
        const auto now = Clock::now();
        if (!queue_->empty() && now >= retryAt_) {
            busy_ = true;
            lock.unlock();
            const bool sent = drainReports();
            lock.lock();
            busy_ = false;
            if (sent) {
                retryDelay_ = kFirstRetry;
            } else {
                retryAt_ = Clock::now() + retryDelay_;
                // After a success the waits for failures in a row are kFirstRetry, twice that,
                // four times that and so on, up to kLongestRetry.
                retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
            }
            continue;
        }
        // An upload does not make an account by itself: without a token it stays wanted until a
        // sign-in or a report has brought one.
        if (uploadWanted_ && !conflictPending_ && !token_.empty() && now >= uploadAt_) {
            busy_ = true;
            lock.unlock();
            upload();
            lock.lock();
            busy_ = false;
            continue;
        }
        idle_.notify_all();
        // The sleep ends at the sooner of the two due times: reports due in 5 s and an upload due
        // in 2 s give a wait of 2 s. With neither waiting, the worker sleeps until it is woken, so
        // whoever adds work has to notify wake_.
        std::optional<Clock::time_point> next;
        if (!queue_->empty()) next = retryAt_;
        if (uploadWanted_ && !conflictPending_ && !token_.empty()) next = next ? std::min(*next, uploadAt_) : uploadAt_;
        if (next) wake_.wait_until(lock, *next);
        else wake_.wait(lock);
    }
    idle_.notify_all();
}

// Idle means that nothing is due now, not that nothing is left: reports waiting for their retry
// time and an upload set for later count as idle, as does an upload held by a conflict or a
// lacking token. False means the timeout passed with work still due.
bool OnlineGameServices::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_);
    if (!started_) return true;
    return idle_.wait_for(lock, timeout, [this] {
        const auto now = Clock::now();
        const bool reportsWait = queue_->empty() || retryAt_ > now;
        const bool uploadWaits = !uploadWanted_ || conflictPending_ || token_.empty() || uploadAt_ > now;
        return stop_ || (jobs_.empty() && !busy_ && reportsWait && uploadWaits);
    });
}

// Brings waiting reports and a wanted upload forward to now. The report delay starts over, while
// uploadDelay_ keeps its length, so a further failed upload goes on backing off from where it was.
void OnlineGameServices::retryNow() {
    {
        std::lock_guard<std::mutex> lock(m_);
        retryAt_ = Clock::now();
        retryDelay_ = kFirstRetry;
        if (uploadWanted_) uploadAt_ = Clock::now();
    }
    wake_.notify_all();
}

size_t OnlineGameServices::queuedReports() const {
    std::lock_guard<std::mutex> lock(m_);
    // Before start there is no queue yet, and the count is 0.
    return queue_ ? queue_->entries().size() : 0;
}

bool OnlineGameServices::conflictPending() const {
    std::lock_guard<std::mutex> lock(m_);
    return conflictPending_;
}

// Blocks until the connection has a reply or gives up. m_ must not be held here, because a 401
// leads into forgetToken, which locks it.
ServicesReply OnlineGameServices::call(const char* method, const std::string& path, const std::string& token,
                                       const std::string& body, const std::string& ifMatch,
                                       const std::string& contentType) {
    ServicesConnection::Request r;
    r.method = method;
    r.path = path;
    r.token = token;
    r.body = body;
    r.ifMatch = ifMatch;
    r.contentType = contentType;
    ServicesReply reply = connection_->send(r);
    // The kind of request and the status only: a token, code, identifier or save never reaches
    // the log.
    if (debugLog_ && !reply.ok())
        note(plat::LogLevel::Info, std::string("game services (online): ") + method + " " + loggedPath(path) + " -> " +
                      (reply.answered() ? std::to_string(reply.status) : std::string("no answer")));
    // A 401 to a request without a token says nothing about the stored account, so it is left
    // alone.
    if (reply.status == 401 && !token.empty()) forgetToken(token);
    return reply;
}

// --- the account

bool OnlineGameServices::ensureAccount(std::string& token, bool* created) {
    {
        std::lock_guard<std::mutex> lock(m_);
        token = token_;
    }
    // A token on hand is used without asking the server whether it still holds; a 401 to a later
    // call brings that to light.
    if (!token.empty()) return true;
    ServicesReply r = call("POST", "/v1/accounts", {}, "{}");
    const std::string t = r.text("token");
    if (r.status != 201 && r.status != 200) return false;
    if (t.empty()) return false;
    token = t;
    std::string name;
    // The name is optional: if this call fails, the account is stored with an empty one, and a
    // later refreshName can fill it in.
    ServicesReply me = call("GET", "/v1/me", token);
    if (me.ok()) name = me.text("name");
    storeAccount(token, name);
    if (created) *created = true;
    note(plat::LogLevel::Info, "game services (online): a new account was made for this device");
    return true;
}

// The token takes effect in memory first, so the worker can use it even if the file cannot be
// written. signedIn_ and name_ are set by a posted event instead, because the main thread reads
// them without a lock.
void OnlineGameServices::storeAccount(const std::string& token, const std::string& name) {
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(m_);
        token_ = token;
        dir = dataDir_;
    }
    plat::Json doc = plat::Json::object();
    doc.set("server", serverUrl_);
    doc.set("token", token);
    doc.set("name", name);
    // Mode 0600 keeps other users of the machine from reading the token.
    if (!atomicfile::write(dir + kAccountFile, doc.dump() + "\n", 0600))
        note(plat::LogLevel::Warning, "game services (online): cannot write " + dir + kAccountFile + "; the account lasts this run only");
    auto self = weak_from_this();
    post([self, name] {
        if (auto s = self.lock()) {
            s->signedIn_ = true;
            s->name_ = name;
        }
    });
}

void OnlineGameServices::refreshName(const std::string& token) {
    ServicesReply me = call("GET", "/v1/me", token);
    if (!me.ok()) return;
    const std::string name = me.text("name");
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(m_);
        // A name fetched with a token that is no longer the current one is dropped, so it cannot
        // be stored over a newer account.
        if (token_ != token) return;
        dir = dataDir_;
    }
    storeAccount(token, name);
}

void OnlineGameServices::forgetToken(const std::string& token) {
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(m_);
        // A late 401 for an old token must not throw out the account that has replaced it.
        if (token_ != token) return;
        token_.clear();
        dir = dataDir_;
    }
    // Kept aside rather than deleted: the account may come back (a server restored from a backup).
    std::error_code ec;
    fs::rename(dir + kAccountFile, state::freeReplacedName(dir + kAccountFile), ec);
    note(plat::LogLevel::Warning, "game services (online): the server no longer knows this device's account; a new one is made at the next sign-in");
    auto self = weak_from_this();
    post([self] {
        if (auto s = self.lock()) s->signedIn_ = false;
    });
}

void OnlineGameServices::authenticate(std::function<void(bool)> callback) {
    start();
    if (signedIn_) {
        // Signed in with the device's token at once; the name is refreshed on the side.
        post([cb = std::move(callback)] { if (cb) cb(true); });
        // This call also shows whether the server still knows the token: on a 401, call clears it
        // and signedIn_ is dropped, although the callback has been promised true.
        enqueue([this] {
            std::string token;
            {
                std::lock_guard<std::mutex> lock(m_);
                token = token_;
            }
            if (!token.empty()) refreshName(token);
        });
        return;
    }
    enqueue([this, cb = std::move(callback)]() mutable {
        std::string token;
        const bool ok = ensureAccount(token);
        if (!ok) note(plat::LogLevel::Info, "game services (online): sign-in failed: the server did not answer");
        auto self = weak_from_this();
        // The weak pointer guards the client's own field; the callback is called even if the
        // client is gone by then.
        post([self, ok, cb = std::move(cb)] {
            if (auto s = self.lock(); s && ok) s->signedIn_ = true;
            if (cb) cb(ok);
        });
    });
}

// --- reports

void OnlineGameServices::reportProgress(const std::string& id, double percent, std::function<void(bool)> callback) {
    // Needed before the lock below, since queue_ is null until start has run.
    start();
    // The server knows unlocked achievements only; the game reports them complete.
    if (id.empty() || !std::isfinite(percent) || percent < 100.0) {
        // Posted rather than called here, so the caller gets a refusal after this method has
        // returned, just as it would a reply from the server.
        post([cb = std::move(callback)] { if (cb) cb(false); });
        return;
    }
    uint64_t seq = 0;
    {
        std::lock_guard<std::mutex> lock(m_);
        seq = queue_->add({0, QueuedReport::Kind::Achievement, id, 0});
        // A new report is tried at once, whatever the delay of the ones waiting.
        retryAt_ = Clock::now();
    }
    // No lock is needed, as this map is used on the main thread alone. The worker may have sent
    // the report already, but its result comes as a posted event, which finds the callback in
    // place. Several callbacks can wait under one number and then get the same result.
    reportCallbacks_[seq].push_back(std::move(callback));
    wake_.notify_all();
}

void OnlineGameServices::reportScore(int64_t score, const std::string& board, std::function<void(bool)> callback) {
    start();
    // An empty board is the one thing refused here; the score goes into the queue as it is, zero
    // and negative values included.
    if (board.empty()) {
        post([cb = std::move(callback)] { if (cb) cb(false); });
        return;
    }
    uint64_t seq = 0;
    {
        std::lock_guard<std::mutex> lock(m_);
        seq = queue_->add({0, QueuedReport::Kind::Score, board, score});
        // A new report is tried at once, whatever the delay of the ones waiting.
        retryAt_ = Clock::now();
    }
    reportCallbacks_[seq].push_back(std::move(callback));
    wake_.notify_all();
}

// Sends the queued reports from the front, one at a time. True means the queue is empty or the
// client is stopping; false makes run wait before the next try. An entry leaves the queue after
// the server's verdict, not before the request, so a report without an answer is still there to
// send.
bool OnlineGameServices::drainReports() {
    std::string token;
    bool created = false;
    if (!ensureAccount(token, &created)) {
        // Every waiting caller hears of the failure now; the reports stay queued.
        std::vector<uint64_t> seqs;
        {
            std::lock_guard<std::mutex> lock(m_);
            for (const auto& e : queue_->entries()) seqs.push_back(e.seq);
        }
        auto self = weak_from_this();
        post([self, seqs] {
            auto s = self.lock();
            if (!s) return;
            for (uint64_t q : seqs) {
                auto it = s->reportCallbacks_.find(q);
                if (it == s->reportCallbacks_.end()) continue;
                auto cbs = std::move(it->second);
                // Taken out of the map before the calls, so a callback that makes a new report
                // cannot disturb the list being walked.
                s->reportCallbacks_.erase(it);
                for (auto& cb : cbs) if (cb) cb(false);
            }
        });
        return false;
    }
    for (;;) {
        std::optional<QueuedReport> next;
        {
            std::lock_guard<std::mutex> lock(m_);
            if (stop_ || queue_->empty()) return true;
            // A copy, because the lock is released during the request and the main thread may add
            // to the queue meanwhile.
            next = queue_->entries().front();
        }
        ServicesReply r;
        if (next->kind == QueuedReport::Kind::Achievement) {
            r = call("POST", "/v1/achievements/" + encode(next->id), token, "{}");
        } else {
            plat::Json body = plat::Json::object();
            body.set("score", next->score);
            r = call("POST", "/v1/leaderboards/" + encode(next->id) + "/scores", token, body.dump());
        }
        // Not answered, busy or failing on its side: tried again later. Anything else is the
        // server's last word on this report.
        const bool again = r.worthRetrying();
        const bool ok = r.ok();
        if (!again) {
            std::lock_guard<std::mutex> lock(m_);
            // Removed by number rather than as the front entry, since the queue may have changed
            // while the request was out.
            queue_->remove(next->seq);
        }
        if (!ok && !again)
            note(plat::LogLevel::Warning, "game services (online): the server refused a report (" + std::to_string(r.status) + " " +
                             r.error() + "); it is not sent again");
        auto self = weak_from_this();
        const uint64_t seq = next->seq;
        post([self, seq, ok] {
            auto s = self.lock();
            if (!s) return;
            auto it = s->reportCallbacks_.find(seq);
            // Finding no entry is normal: the report may come from an earlier run, or its
            // callbacks heard false at an earlier failed try. A later success then has nobody left
            // to tell.
            if (it == s->reportCallbacks_.end()) return;
            auto cbs = std::move(it->second);
            s->reportCallbacks_.erase(it);
            for (auto& cb : cbs) if (cb) cb(ok);
        });
        // The rest waits behind the report that failed, which keeps the order. With A, B and C
        // queued, A accepted and B unanswered, A is gone and the next drain begins at B.
        if (again) return false;
    }
}

// --- the board

void OnlineGameServices::showLeaderboardUI(const std::string& board) {
    if (showBoard_) showBoard_(board);
}

void OnlineGameServices::loadBoards() {
    if (boardsLoaded_) return;
    // Set before the file is read, so a missing or unreadable one is not tried again at the next
    // fetch.
    boardsLoaded_ = true;
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(m_);
        dir = dataDir_;
    }
    auto doc = readJsonFile(dir + kBoardsFile);
    if (!doc) return;
    for (const auto& [key, v] : doc->asObject()) boards_[key] = boardFromJson(v);
}

void OnlineGameServices::saveBoards() {
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(m_);
        dir = dataDir_;
    }
    plat::Json doc = plat::Json::object();
    for (const auto& [key, b] : boards_) doc.set(key, boardJson(b));
    atomicfile::write(dir + kBoardsFile, doc.dump() + "\n", 0644);
}

// Gives the live board if the server answers, else the last good copy with fresh set to false,
// else a result that is not ok. Copies are kept by board and period together, so one period's rows
// do not stand in for another's.
void OnlineGameServices::fetchBoard(const std::string& board, plat::BoardPeriod period,
                                    std::function<void(plat::Board)> callback) {
    enqueue([this, board, period, cb = std::move(callback)]() mutable {
        loadBoards();
        const std::string key = board + "|" + periodName(period);
        std::string token;
        plat::Board result;
        if (ensureAccount(token)) {
            const std::string base = "/v1/leaderboards/" + encode(board);
            ServicesReply top = call("GET", base + "?period=" + periodName(period) + "&limit=" + std::to_string(kBoardRows), token);
            // Without the top rows the player's own surroundings are not asked for, and boardOf
            // gets an empty reply in their place.
            ServicesReply mine = top.ok() ? call("GET", base + "/around-me?period=" + periodName(period), token) : ServicesReply{};
            result = boardOf(top, mine, unixNow());
            if (result.ok) {
                boards_[key] = result;
                saveBoards();
            }
        }
        if (!result.ok) {
            if (auto it = boards_.find(key); it != boards_.end()) {
                result = it->second;
                result.fresh = false;
            }
        }
        post([cb = std::move(cb), result = std::move(result)]() mutable { if (cb) cb(std::move(result)); });
    });
}

void OnlineGameServices::changeName(const std::string& name, std::function<void(plat::Answer)> callback) {
    enqueue([this, name, cb = std::move(callback)]() mutable {
        std::string token;
        // Starts out as the offline answer, which therefore stands if no account can be had.
        plat::Answer answer{false, kOfflineMessage};
        if (ensureAccount(token)) {
            plat::Json body = plat::Json::object();
            body.set("name", name);
            ServicesReply r = call("PUT", "/v1/me/name", token, body.dump());
            if (r.ok()) {
                // The server's spelling of the name wins over the typed one; the typed one is kept
                // if the reply names none.
                const std::string stored = r.text("name").empty() ? name : r.text("name");
                storeAccount(token, stored);
                answer = {true, {}};
            } else {
                answer.message = nameRefusal(r);
            }
        }
        post([cb = std::move(cb), answer] { if (cb) cb(answer); });
    });
}

// --- a second device

void OnlineGameServices::createLinkCode(std::function<void(plat::LinkCode)> callback) {
    enqueue([this, cb = std::move(callback)]() mutable {
        std::string token;
        plat::LinkCode code;
        code.message = kOfflineMessage;
        if (ensureAccount(token)) {
            ServicesReply r = call("POST", "/v1/link-codes", token, "{}");
            // A success without a code is not passed on as one: the offline message stays.
            if (r.ok() && !r.text("code").empty()) {
                code = {true, r.text("code"), static_cast<int>(r.integer("expires_in", 600)), {}};
            } else if (r.status == 429) {
                code.message = kBusyMessage;
            }
        }
        // A code the device has made also means: the profile goes up now, for the other device to find.
        if (code.ok) profileLeaving();
        post([cb = std::move(cb), code] { if (cb) cb(code); });
    });
}

void OnlineGameServices::redeemLinkCode(const std::string& code, std::function<void(plat::Answer)> callback) {
    // Blanks and hyphens go and letters become capitals, so "ab-12 c" is sent as AB12C.
    std::string typed;
    for (char c : code)
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '-') typed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    enqueue([this, typed, cb = std::move(callback)]() mutable {
        plat::Answer answer{false, kOfflineMessage};
        plat::Json body = plat::Json::object();
        body.set("code", typed);
        ServicesReply r;
        // Nothing typed is treated like a 400 from the server, which gives codeRefusal a status to
        // word without a request being made.
        if (typed.empty()) r.status = 400;
        else r = call("POST", "/v1/link", {}, body.dump());
        const std::string token = r.text("token");
        if (r.ok() && !token.empty()) {
            std::string name;
            ServicesReply me = call("GET", "/v1/me", token);
            if (me.ok()) name = me.text("name");
            {
                // Another account's cloud copy: nothing of this device's earlier account applies.
                std::lock_guard<std::mutex> lock(m_);
                // With 0, upload sends no If-Match, and the cleared hash makes the next archive
                // count as not yet sent.
                generation_ = 0;
                uploadedHash_.clear();
            }
            storeAccount(token, name);
            saveCloudState();
            note(plat::LogLevel::Info, "game services (online): this device joined another device's account");
            answer = {true, {}};
        } else {
            answer.message = codeRefusal(r);
        }
        post([cb = std::move(cb), answer] { if (cb) cb(answer); });
        // Still within the same job, so the worker cannot start an upload to the joined account
        // before the two profiles have been compared.
        if (answer.ok) checkCloud();
    });
}

// --- cloud saves

void OnlineGameServices::profileSettled() {
    start();
    {
        // The settled serving reaches the files at the end of its frame: the upload reads them a
        // moment later.
        std::lock_guard<std::mutex> lock(m_);
        uploadWanted_ = true;
        // The later of the two times wins, so the pause after the last upload is kept: with
        // uploadAt_ 30 s ahead and a shorter grace, it stays 30 s ahead.
        uploadAt_ = std::max(uploadAt_, Clock::now() + kSettleGrace);
    }
    wake_.notify_all();
}

// Unlike profileSettled, this passes over the pause between uploads and any retry delay. A pending
// conflict or a lacking token still holds the upload back.
void OnlineGameServices::profileLeaving() {
    start();
    {
        std::lock_guard<std::mutex> lock(m_);
        uploadWanted_ = true;
        uploadAt_ = Clock::now();
    }
    wake_.notify_all();
}

// Both values are copied under one lock, so the file cannot pair a new generation with an old
// hash. The write happens after the lock is released, and callers must not hold m_.
void OnlineGameServices::saveCloudState() {
    std::string dir;
    plat::Json doc = plat::Json::object();
    {
        std::lock_guard<std::mutex> lock(m_);
        dir = dataDir_;
        doc.set("generation", generation_);
        doc.set("uploaded", uploadedHash_);
    }
    atomicfile::write(dir + kCloudFile, doc.dump() + "\n", 0644);
}

void OnlineGameServices::upload() {
    std::string dir, token, ifMatch, uploaded;
    {
        std::lock_guard<std::mutex> lock(m_);
        dir = dataDir_;
        token = token_;
        uploaded = uploadedHash_;
        // Names the cloud copy this device last knew: at generation 7 the request carries 7, and a
        // server whose copy has moved on can refuse it. At 0 no copy is known and no condition is
        // sent.
        if (generation_ > 0) ifMatch = std::to_string(generation_);
        // Cleared before the files are read: a profileSettled arriving during the upload sets it
        // again and so gets an upload of its own.
        uploadWanted_ = false;
    }
    const auto files = state::readProfileFiles(dir);
    if (files.empty()) return;
    const state::Bytes archive = state::packSaveArchive(files);
    const std::string hash = archiveHash(archive);
    // The same bytes went up before, so there is nothing to send.
    if (hash == uploaded) return;
    ServicesReply r = call("PUT", "/v1/save", token, std::string(archive.begin(), archive.end()), ifMatch,
                           "application/x-tar");
    if (r.ok()) {
        const int64_t g = r.generation();
        {
            std::lock_guard<std::mutex> lock(m_);
            generation_ = g;
            uploadedHash_ = hash;
            // profileSettled respects this pause, while profileLeaving and retryNow cut it short.
            uploadAt_ = Clock::now() + kUploadInterval;
            uploadDelay_ = kFirstRetry;
        }
        saveCloudState();
        return;
    }
    // The cloud copy is not the one this device last knew. Sending again would meet the same
    // refusal, so the copy is fetched and compared instead.
    if (r.status == 409 || r.status == 412) {
        checkCloud();
        return;
    }
    std::lock_guard<std::mutex> lock(m_);
    if (r.status == 413 || r.status == 422 || r.status == 400) {
        // The server will refuse these bytes again: not sent again until they change.
        note(plat::LogLevel::Warning, "game services (online): the server refused the cloud save (" + std::to_string(r.status) + " " +
                         r.error() + ")");
        uploadedHash_ = hash;
        return;
    }
    // What is left, such as no answer, is tried again with a doubling delay. After a 401 the token
    // is gone, and run holds the upload until there is a new one.
    uploadWanted_ = true;
    uploadAt_ = Clock::now() + uploadDelay_;
    uploadDelay_ = std::min(uploadDelay_ * 2, kLongestRetry);
}

// Fetches the cloud copy and decides what becomes of the two profiles. An absent, unreadable or
// progress-free copy gives way to this device's, equal files need nothing, and differing ones
// become a conflict. The conflict is settled without asking if this device has no progress.
void OnlineGameServices::checkCloud() {
    std::string dir, token;
    {
        std::lock_guard<std::mutex> lock(m_);
        dir = dataDir_;
        token = token_;
    }
    if (token.empty()) return;
    ServicesReply r = call("GET", "/v1/save", token);
    if (r.status == 404) {
        // Nothing in the cloud yet: this device's profile goes up as the first copy.
        {
            std::lock_guard<std::mutex> lock(m_);
            generation_ = 0;
            uploadedHash_.clear();
            uploadWanted_ = true;
            uploadAt_ = Clock::now();
        }
        saveCloudState();
        return;
    }
    if (!r.ok()) {
        std::lock_guard<std::mutex> lock(m_);
        uploadWanted_ = true;
        uploadAt_ = Clock::now() + uploadDelay_;
        // upload uses the same delay, so failures of either one lengthen it for both.
        uploadDelay_ = std::min(uploadDelay_ * 2, kLongestRetry);
        return;
    }
    const state::Bytes archive = archiveOf(r);
    const int64_t generation = r.generation();
    const int64_t savedAt = r.integer("updated_at", 0);
    const auto cloud = state::unpackSaveArchive(archive);
    const auto device = state::readProfileFiles(dir);
    if (!cloud.ok()) {
        note(plat::LogLevel::Warning, "game services (online): the cloud save does not read (" + cloud.error + "); this device's profile replaces it");
        std::lock_guard<std::mutex> lock(m_);
        // Taking over this generation makes the next If-Match name the unreadable copy, which lets
        // the server accept its replacement.
        generation_ = generation;
        uploadedHash_.clear();
        uploadWanted_ = true;
        uploadAt_ = Clock::now();
        return;
    }
    const plat::ProfileSummary deviceSummary = state::summarizeProfile(device);
    const plat::ProfileSummary cloudSummary = state::summarizeProfile(cloud.files);
    if (sameFiles(device, cloud.files) || !cloudSummary.progress) {
        // The same profile, or a cloud copy without progress: this device's goes up over it.
        std::lock_guard<std::mutex> lock(m_);
        generation_ = generation;
        // Equal files record this device's hash and want no upload. Otherwise the empty hash lets
        // the upload through, with the generation just taken over.
        uploadedHash_ = sameFiles(device, cloud.files) ? archiveHash(state::packSaveArchive(device)) : std::string();
        uploadWanted_ = !sameFiles(device, cloud.files);
        uploadAt_ = Clock::now();
    } else {
        std::lock_guard<std::mutex> lock(m_);
        // While this is set, run starts no upload, so the cloud's profile is not overwritten
        // before the choice. Its files and generation are parked apart from generation_ until
        // then.
        conflictPending_ = true;
        pendingCloud_ = cloud.files;
        pendingGeneration_ = generation;
    }
    // In a conflict this writes the earlier generation and hash, since the cloud's generation
    // counts only once the choice is made.
    saveCloudState();
    if (!conflictPending()) return;
    auto self = weak_from_this();
    if (!deviceSummary.progress) {
        // Nothing to lose here: the cloud's profile is taken without asking.
        post([self] { if (auto s = self.lock()) s->resolveConflict(false); });
        return;
    }
    const plat::CloudConflict conflict{deviceSummary, cloudSummary, savedAt};
    post([self, conflict] {
        auto s = self.lock();
        if (s && s->onConflict_) s->onConflict_(conflict);
        else if (s) plat::logInfo("game services (online): the cloud holds another profile; it waits for the player's choice");
    });
}

// Puts the chosen profile in place and keeps the other aside. The files are dealt with before the
// state changes, so after a failure conflictPending_ is still set and the call can be repeated.
// Once settled, a further call does nothing.
void OnlineGameServices::resolveConflict(bool keepDevice) {
    std::vector<state::ArchiveFile> cloud;
    std::string dir;
    int64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_);
        if (!conflictPending_) return;
        cloud = pendingCloud_;
        dir = dataDir_;
        generation = pendingGeneration_;
    }
    std::string error;
    bool ok = false;
    std::string hash;
    if (keepDevice) {
        ok = state::keepAsideProfileFiles(dir, cloud, &error);
    } else {
        ok = state::replaceProfileFiles(dir, cloud, &error);
        // The profile taken from the cloud is recorded as uploaded. If the device's is kept, the
        // hash stays empty and the upload goes out over the cloud's generation.
        hash = archiveHash(state::packSaveArchive(cloud));
    }
    if (!ok) {
        // Nothing is overwritten that was not kept: the choice stays open.
        note(plat::LogLevel::Warning, "game services (online): the chosen profile could not be put in place: " + error);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_);
        conflictPending_ = false;
        pendingCloud_.clear();
        generation_ = generation;
        uploadedHash_ = hash;
        uploadWanted_ = keepDevice;
        uploadAt_ = Clock::now();
    }
    // Left to the worker, which does the other writes of this file too, so two threads do not
    // write it at once.
    enqueue([this] { saveCloudState(); });
    note(plat::LogLevel::Info, keepDevice ? "game services (online): this device's profile was kept; the cloud's is kept aside"
                             : "game services (online): the cloud's profile was taken; this device's is kept aside");
    // Called last, when the files and the cloud state already belong to the new profile.
    if (!keepDevice && onReplaced_) onReplaced_();
}
