/*
 * Keeps a player's account, score and achievement reports, leaderboards and cloud save in step
 * with a server. Work is queued as jobs that run one at a time; a job sends its requests through
 * the transport and gives up its turn by calling its done callback. When no job is waiting, tick
 * picks up background work: queued reports first, then a wanted upload. The generation and hash of
 * the last known cloud copy decide whether an upload is sent and which copy it may replace. start
 * loads the state kept on disk and has to come before any use of it.
 */
#include "app/WebGameServices.h"

#include "app/AtomicFile.h"
#include "app/WebServicesPump.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "state/ProfileFiles.h"
#include "state/SaveFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

using namespace services;

namespace {
int64_t unixNow() { return static_cast<int64_t>(std::time(nullptr)); }
}  // namespace

WebGameServices::WebGameServices(plat::World& world, std::unique_ptr<ServicesTransport> transport,
                                 std::function<void(const std::string&)> showBoard)
    : world_(world), transport_(std::move(transport)), showBoard_(std::move(showBoard)) {}

WebGameServices::~WebGameServices() = default;

void WebGameServices::start() {
    if (started_) return;
    started_ = true;
    dataDir_ = world_.app().dataDir();
    if (auto doc = readJsonFile(dataDir_ + kAccountFile)) {
        if (const plat::Json* t = doc->find("token"); t && t->isString()) token_ = t->asString();
        if (const plat::Json* n = doc->find("name"); n && n->isString()) name_ = n->asString();
    } else if (std::error_code ec; fs::exists(dataDir_ + kAccountFile, ec)) {
        state::setAside(dataDir_ + kAccountFile, "not a readable account file", "nothing; a new account is made");
    }
    queue_ = std::make_unique<ReportQueue>(dataDir_ + kQueueFile);
    queue_->load();
    if (auto doc = readJsonFile(dataDir_ + kCloudFile)) {
        if (const plat::Json* g = doc->find("generation")) generation_ = g->asInt();
        if (const plat::Json* h = doc->find("uploaded"); h && h->isString()) uploadedHash_ = h->asString();
    }
    // Holding a token counts as signed in; the server is not asked. If it no longer accepts the
    // token, the first 401 undoes this in forgetToken.
    signedIn_ = !token_.empty();

    auto& keeper = world_.createObject("WebGameServices");
    keeper.setRunsWhileSuspended(true);
    // The component holds the client weakly, so the object that survives scene loads does not keep
    // the client alive. The client must be owned by a shared_ptr by now, or this pointer is empty.
    keeper.addComponent<WebServicesPump>().client = weak_from_this();
    world_.keepAcrossLoads(keeper.ref());
    if (debugLog_) plat::logInfo("game services (online): using the page's server");
}

// --- one request at a time, in the order asked

void WebGameServices::enqueue(Job job) {
    start();
    jobs_.push_back(std::move(job));
    runNext();
}

void WebGameServices::runNext() {
    if (busy_ || jobs_.empty()) return;
    // Stays set until the job calls done, so each path through a job has to call it exactly once.
    // Without the call the queue stops for good; with a second one, two jobs could run at the same
    // time.
    busy_ = true;
    // The job is a local and dies when this function returns, while its replies may still be on
    // their way. Whatever they need has to be moved or copied into their callbacks.
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    std::weak_ptr<WebGameServices> self = weak_from_this();
    job([self] {
        auto s = self.lock();
        if (!s) return;
        s->busy_ = false;
        s->runNext();
        if (!s->busy_) s->tick();
    });
}

void WebGameServices::later(std::function<void()> then) {
    world_.events().post(std::move(then));
}

void WebGameServices::tick() {
    if (!started_ || busy_ || !jobs_.empty()) return;
    const auto now = Clock::now();
    if (!queue_->empty() && now >= retryAt_) {
        enqueue([this](Done done) { drainReports(std::move(done)); });
        return;
    }
    // An open conflict holds uploads back, since one could replace the cloud copy the player has
    // yet to decide about. Uploads also wait for a token, while reports do not: drainReports asks
    // for an account itself.
    if (uploadWanted_ && !conflictPending_ && !token_.empty() && now >= uploadAt_)
        enqueue([this](Done done) { upload(std::move(done)); });
}

void WebGameServices::call(const char* method, const std::string& path, const std::string& token,
                           std::function<void(ServicesReply)> then, const std::string& body, const std::string& ifMatch,
                           const std::string& contentType, bool outlivesPage) {
    ServicesRequest r;
    r.method = method;
    r.path = path;
    r.token = token;
    r.body = body;
    r.ifMatch = ifMatch;
    r.contentType = contentType;
    r.outlivesPage = outlivesPage;
    std::weak_ptr<WebGameServices> self = weak_from_this();
    const std::string m = method;
    // The lock keeps the client alive while the reply is handled, which is what lets the callbacks
    // passed as then capture a plain this. If the client is gone, the reply is dropped and then
    // does not run.
    transport_->send(std::move(r), [self, m, path, token, then = std::move(then)](ServicesReply reply) {
        auto s = self.lock();
        if (!s) return;
        // The kind of request and the status only: a token, code, identifier or save never
        // reaches the log.
        if (s->debugLog_ && !reply.ok())
            plat::logInfo("game services (online): " + m + " " + loggedPath(path) + " -> " +
                          (reply.answered() ? std::to_string(reply.status) : std::string("no answer")));
        // This comes before then, so the callback already sees token_ empty. A request sent
        // without a token, such as POST /v1/accounts, cannot cost the device its account.
        if (reply.status == 401 && !token.empty()) s->forgetToken(token);
        then(std::move(reply));
    });
}

// --- the account

void WebGameServices::ensureAccount(std::function<void(std::string)> then) {
    // With a token at hand, then runs inside this call; otherwise it runs when the server has
    // answered. An empty string tells it that no account could be had.
    if (!token_.empty()) {
        then(token_);
        return;
    }
    call("POST", "/v1/accounts", {}, [this, then = std::move(then)](ServicesReply r) mutable {
        const std::string token = r.text("token");
        if ((r.status != 201 && r.status != 200) || token.empty()) {
            then({});
            return;
        }
        // The token is stored once this request has come back, whatever the answer: a failed
        // lookup leaves the name empty but keeps the new account.
        call("GET", "/v1/me", token, [this, token, then = std::move(then)](ServicesReply me) {
            storeAccount(token, me.ok() ? me.text("name") : std::string());
            plat::logInfo("game services (online): a new account was made for this device");
            then(token);
        });
    }, "{}");
}

void WebGameServices::storeAccount(const std::string& token, const std::string& name) {
    token_ = token;
    name_ = name;
    signedIn_ = true;
    plat::Json doc = plat::Json::object();
    doc.set("server", "page");
    doc.set("token", token);
    doc.set("name", name);
    // Memory is already updated, so a failed write does not undo the sign-in. Mode 0600 lets only
    // the file's owner read the token.
    if (!atomicfile::write(dataDir_ + kAccountFile, doc.dump() + "\n", 0600))
        plat::logWarning("game services (online): cannot write the account file; the account lasts this visit only");
}

void WebGameServices::forgetToken(const std::string& token) {
    // A 401 may belong to a token that has been replaced meanwhile, for instance by
    // redeemLinkCode. The account now in use must survive it.
    if (token_ != token) return;
    token_.clear();
    signedIn_ = false;
    // Kept aside rather than deleted: the account may come back (a server restored from a backup).
    std::error_code ec;
    fs::rename(dataDir_ + kAccountFile, state::freeReplacedName(dataDir_ + kAccountFile), ec);
    plat::logWarning("game services (online): the server no longer knows this device's account; a new one is made at the next sign-in");
}

void WebGameServices::authenticate(std::function<void(bool)> callback) {
    start();
    if (signedIn_) {
        // Signed in with the device's token at once; the name is refreshed on the side.
        later([cb = std::move(callback)] { if (cb) cb(true); });
        enqueue([this](Done done) {
            if (token_.empty()) return done();
            const std::string token = token_;
            call("GET", "/v1/me", token, [this, token, done = std::move(done)](ServicesReply me) {
                if (me.ok() && token_ == token) storeAccount(token, me.text("name"));
                done();
            });
        });
        return;
    }
    enqueue([this, cb = std::move(callback)](Done done) mutable {
        ensureAccount([cb = std::move(cb), done = std::move(done)](std::string token) {
            if (token.empty()) plat::logInfo("game services (online): sign-in failed: the server did not answer");
            if (cb) cb(!token.empty());
            done();
        });
    });
}

// --- reports

void WebGameServices::reportProgress(const std::string& id, double percent, std::function<void(bool)> callback) {
    start();
    // The server knows unlocked achievements only; the game reports them complete.
    if (id.empty() || !std::isfinite(percent) || percent < 100.0) {
        later([cb = std::move(callback)] { if (cb) cb(false); });
        return;
    }
    const uint64_t seq = queue_->add({0, QueuedReport::Kind::Achievement, id, 0});
    // Callbacks live in memory only, so a report loaded from an earlier run has none. Each number
    // holds a list, so callers given the same number are all answered.
    reportCallbacks_[seq].push_back(std::move(callback));
    // A new report is tried at once, whatever the delay of the ones waiting.
    retryAt_ = Clock::now();
    tick();
}

void WebGameServices::reportScore(int64_t score, const std::string& board, std::function<void(bool)> callback) {
    start();
    if (board.empty()) {
        later([cb = std::move(callback)] { if (cb) cb(false); });
        return;
    }
    const uint64_t seq = queue_->add({0, QueuedReport::Kind::Score, board, score});
    reportCallbacks_[seq].push_back(std::move(callback));
    retryAt_ = Clock::now();
    tick();
}

void WebGameServices::reportsAnswered(uint64_t seq, bool ok) {
    auto it = reportCallbacks_.find(seq);
    if (it == reportCallbacks_.end()) return;
    auto cbs = std::move(it->second);
    // Taken out of the map before the calls, because a callback may report again and change the
    // map while its list is being walked.
    reportCallbacks_.erase(it);
    for (auto& cb : cbs) if (cb) cb(ok);
}

void WebGameServices::retryLater() {
    // The present delay is used first and doubled afterwards, so the waits run kFirstRetry, twice
    // that, four times that, up to kLongestRetry. drainReports sets the delay back once the queue
    // is empty.
    retryAt_ = Clock::now() + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetry);
}

void WebGameServices::drainReports(Done done) {
    // Reports go out one by one from the front, with a call back into this method after each final
    // answer. It is all one job: done is passed along, and other requests wait until the queue is
    // empty or a report has to be tried again.
    ensureAccount([this, done = std::move(done)](std::string token) mutable {
        if (token.empty()) {
            // Every waiting caller hears of the failure now; the reports stay queued.
            std::vector<uint64_t> seqs;
            // The numbers are copied first because a callback may add a report and change the
            // entries being walked.
            for (const auto& e : queue_->entries()) seqs.push_back(e.seq);
            for (uint64_t q : seqs) reportsAnswered(q, false);
            retryLater();
            return done();
        }
        if (queue_->empty()) {
            retryDelay_ = kFirstRetry;
            return done();
        }
        const QueuedReport next = queue_->entries().front();
        auto answered = [this, next, done = std::move(done)](ServicesReply r) mutable {
            // Not answered, busy or failing on its side: tried again later. Anything else is the
            // server's last word on this report.
            const bool again = r.worthRetrying();
            // Removed only on a final answer, so a report outlasts a lost connection. If the
            // server took it but its answer was lost, the same report is sent again.
            if (!again) queue_->remove(next.seq);
            if (!r.ok() && !again)
                plat::logWarning("game services (online): the server refused a report (" + std::to_string(r.status) + " " +
                                 r.error() + "); it is not sent again");
            // A report that will be tried again still answers false now, and that uses up its
            // callback: a later success is not announced.
            reportsAnswered(next.seq, r.ok());
            if (again) {
                retryLater();
                return done();
            }
            drainReports(std::move(done));
        };
        if (next.kind == QueuedReport::Kind::Achievement) {
            call("POST", "/v1/achievements/" + encode(next.id), token, std::move(answered), "{}");
        } else {
            plat::Json body = plat::Json::object();
            body.set("score", next.score);
            call("POST", "/v1/leaderboards/" + encode(next.id) + "/scores", token, std::move(answered), body.dump());
        }
    });
}

// --- the board

void WebGameServices::showLeaderboardUI(const std::string& board) {
    if (showBoard_) showBoard_(board);
}

void WebGameServices::loadBoards() {
    if (boardsLoaded_) return;
    boardsLoaded_ = true;
    auto doc = readJsonFile(dataDir_ + kBoardsFile);
    if (!doc) return;
    for (const auto& [key, v] : doc->asObject()) boards_[key] = boardFromJson(v);
}

void WebGameServices::saveBoards() {
    plat::Json doc = plat::Json::object();
    for (const auto& [key, b] : boards_) doc.set(key, boardJson(b));
    atomicfile::write(dataDir_ + kBoardsFile, doc.dump() + "\n", 0644);
}

void WebGameServices::fetchBoard(const std::string& board, plat::BoardPeriod period, std::function<void(plat::Board)> callback) {
    enqueue([this, board, period, cb = std::move(callback)](Done done) mutable {
        loadBoards();
        const std::string key = board + "|" + periodName(period);
        // Each way out of this job goes through finish, which calls cb and done. A good board is
        // kept in memory and on disk. A failed fetch answers with the last one kept, and only the
        // copy handed out is marked as not fresh.
        auto finish = [this, key, cb = std::move(cb), done = std::move(done)](plat::Board result) mutable {
            if (result.ok) {
                boards_[key] = result;
                saveBoards();
            } else if (auto it = boards_.find(key); it != boards_.end()) {
                result = it->second;
                result.fresh = false;
            }
            if (cb) cb(std::move(result));
            done();
        };
        ensureAccount([this, board, period, finish = std::move(finish)](std::string token) mutable {
            if (token.empty()) return finish({});
            const std::string base = "/v1/leaderboards/" + encode(board);
            call("GET", base + "?period=" + periodName(period) + "&limit=" + std::to_string(kBoardRows), token,
                 [this, base, period, token, finish = std::move(finish)](ServicesReply top) mutable {
                     if (!top.ok()) return finish({});
                     call("GET", base + "/around-me?period=" + periodName(period), token,
                          [top, finish = std::move(finish)](ServicesReply mine) mutable { finish(boardOf(top, mine, unixNow())); });
                 });
        });
    });
}

void WebGameServices::changeName(const std::string& name, std::function<void(plat::Answer)> callback) {
    enqueue([this, name, cb = std::move(callback)](Done done) mutable {
        ensureAccount([this, name, cb = std::move(cb), done = std::move(done)](std::string token) mutable {
            if (token.empty()) {
                if (cb) cb({false, kOfflineMessage});
                return done();
            }
            plat::Json body = plat::Json::object();
            body.set("name", name);
            call("PUT", "/v1/me/name", token, [this, name, token, cb = std::move(cb), done = std::move(done)](ServicesReply r) {
                plat::Answer answer{false, kOfflineMessage};
                if (r.ok()) {
                    storeAccount(token, r.text("name").empty() ? name : r.text("name"));
                    answer = {true, {}};
                } else {
                    answer.message = nameRefusal(r);
                }
                if (cb) cb(answer);
                done();
            }, body.dump());
        });
    });
}

// --- a second device

void WebGameServices::createLinkCode(std::function<void(plat::LinkCode)> callback) {
    enqueue([this, cb = std::move(callback)](Done done) mutable {
        ensureAccount([this, cb = std::move(cb), done = std::move(done)](std::string token) mutable {
            if (token.empty()) {
                if (cb) cb({false, {}, 0, kOfflineMessage});
                return done();
            }
            call("POST", "/v1/link-codes", token, [this, cb = std::move(cb), done = std::move(done)](ServicesReply r) {
                plat::LinkCode code;
                code.message = kOfflineMessage;
                if (r.ok() && !r.text("code").empty()) code = {true, r.text("code"), static_cast<int>(r.integer("expires_in", 600)), {}};
                else if (r.status == 429) code.message = kBusyMessage;
                // A code made here also means: the profile goes up now, for the other device to find.
                if (code.ok) profileLeaving();
                if (cb) cb(code);
                // This job still holds busy_, so profileLeaving above could only mark the upload.
                // done frees the queue, and tick starts the upload once no other job or due report
                // comes first.
                done();
            }, "{}");
        });
    });
}

void WebGameServices::redeemLinkCode(const std::string& code, std::function<void(plat::Answer)> callback) {
    // Blanks and hyphens are dropped and letters raised, so "ab-cd 12" is sent as "ABCD12".
    std::string typed;
    for (char c : code)
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '-') typed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    enqueue([this, typed, cb = std::move(callback)](Done done) mutable {
        auto refused = [cb, done](const ServicesReply& r) {
            if (cb) cb({false, codeRefusal(r)});
            done();
        };
        if (typed.empty()) {
            ServicesReply r;
            r.status = 400;
            return refused(r);
        }
        plat::Json body = plat::Json::object();
        body.set("code", typed);
        // No token is sent, so a 401 here cannot drop the device's present account, which stays in
        // use until the new one is stored below.
        call("POST", "/v1/link", {}, [this, cb, done, refused](ServicesReply r) {
            const std::string token = r.text("token");
            if (!r.ok() || token.empty()) return refused(r);
            call("GET", "/v1/me", token, [this, token, cb, done](ServicesReply me) {
                // Another account's cloud copy: nothing of this device's earlier account applies.
                generation_ = 0;
                // The old generation would go out as If-Match, and the old hash could make upload
                // skip a profile that the joined account does not hold.
                uploadedHash_.clear();
                storeAccount(token, me.ok() ? me.text("name") : std::string());
                saveCloudState();
                plat::logInfo("game services (online): this device joined another device's account");
                if (cb) cb({true, {}});
                // The caller hears of the success before the cloud is compared; a conflict is
                // reported separately through onConflict_. done goes on to checkCloud, so the
                // queue stays held until the save has been looked at.
                checkCloud(done);
            });
        }, body.dump());
    });
}

// --- cloud saves

void WebGameServices::profileSettled() {
    start();
    // The settled serving reaches the files at the end of its frame: the upload reads them a
    // moment later.
    uploadWanted_ = true;
    // The maximum keeps a later time already set, such as the interval after an upload or the wait
    // after a failure. Settling often does not bring the next upload forward.
    uploadAt_ = std::max(uploadAt_, Clock::now() + kSettleGrace);
}

void WebGameServices::profileLeaving() {
    start();
    uploadWanted_ = true;
    leaving_ = true;
    uploadAt_ = Clock::now();
    // The page may have no frame left to run: the upload starts now.
    tick();
}

void WebGameServices::saveCloudState() {
    plat::Json doc = plat::Json::object();
    doc.set("generation", generation_);
    doc.set("uploaded", uploadedHash_);
    atomicfile::write(dataDir_ + kCloudFile, doc.dump() + "\n", 0644);
}

void WebGameServices::upload(Done done) {
    // Cleared before the request goes out, so a profile that settles meanwhile sets it again and
    // gets an upload of its own.
    uploadWanted_ = false;
    const bool leaving = leaving_;
    leaving_ = false;
    const auto files = state::readProfileFiles(dataDir_);
    if (files.empty() || token_.empty()) return done();
    const state::Bytes archive = state::packSaveArchive(files);
    const std::string hash = archiveHash(archive);
    if (hash == uploadedHash_) return done();
    // A known generation of 7 is sent as 7. Zero stands for no known cloud copy, and the request
    // then carries no If-Match.
    const std::string ifMatch = generation_ > 0 ? std::to_string(generation_) : std::string();
    call("PUT", "/v1/save", token_, [this, hash, done = std::move(done)](ServicesReply r) mutable {
        if (r.ok()) {
            generation_ = r.generation();
            uploadedHash_ = hash;
            uploadAt_ = Clock::now() + kUploadInterval;
            uploadDelay_ = kFirstRetry;
            saveCloudState();
            return done();
        }
        // These answers mean the cloud copy is not the one this device last knew, so the two are
        // compared instead of sending again. done goes along and the queue stays held meanwhile.
        if (r.status == 409 || r.status == 412) return checkCloud(std::move(done));
        if (r.status == 413 || r.status == 422 || r.status == 400) {
            // The server will refuse these bytes again: not sent again until they change.
            plat::logWarning("game services (online): the server refused the cloud save (" + std::to_string(r.status) + " " +
                             r.error() + ")");
            uploadedHash_ = hash;
            return done();
        }
        // Other failures, no answer among them, are tried again after a wait that doubles up to
        // kLongestRetry and is separate from the reports' wait. After a 401 the token is gone, and
        // tick holds the upload back until there is an account.
        uploadWanted_ = true;
        uploadAt_ = Clock::now() + uploadDelay_;
        uploadDelay_ = std::min(uploadDelay_ * 2, kLongestRetry);
        done();
    }, std::string(archive.begin(), archive.end()), ifMatch, "application/x-tar", leaving);
}

void WebGameServices::checkCloud(Done done) {
    if (token_.empty()) return done();
    call("GET", "/v1/save", token_, [this, done = std::move(done)](ServicesReply r) mutable {
        if (r.status == 404) {
            // Nothing in the cloud yet: this device's profile goes up as the first copy.
            generation_ = 0;
            uploadedHash_.clear();
            uploadWanted_ = true;
            uploadAt_ = Clock::now();
            saveCloudState();
            return done();
        }
        if (!r.ok()) {
            // The comparison itself is not scheduled again. An upload is tried after the wait, and
            // a 409 or 412 answer to it leads back here.
            uploadWanted_ = true;
            uploadAt_ = Clock::now() + uploadDelay_;
            uploadDelay_ = std::min(uploadDelay_ * 2, kLongestRetry);
            return done();
        }
        const state::Bytes archive = archiveOf(r);
        const int64_t generation = r.generation();
        const int64_t savedAt = r.integer("updated_at", 0);
        const auto cloud = state::unpackSaveArchive(archive);
        const auto device = state::readProfileFiles(dataDir_);
        if (!cloud.ok()) {
            plat::logWarning("game services (online): the cloud save does not read (" + cloud.error + "); this device's profile replaces it");
            // Taking over the cloud's generation lets the coming upload name the copy it replaces.
            generation_ = generation;
            uploadedHash_.clear();
            uploadWanted_ = true;
            uploadAt_ = Clock::now();
            return done();
        }
        const plat::ProfileSummary deviceSummary = state::summarizeProfile(device);
        const plat::ProfileSummary cloudSummary = state::summarizeProfile(cloud.files);
        const bool same = sameFiles(device, cloud.files);
        if (same || !cloudSummary.progress) {
            // The same profile, or a cloud copy without progress: this device's goes up over it.
            generation_ = generation;
            // For equal files this is the hash upload would compute, so nothing is sent until the
            // profile changes. Otherwise the empty hash lets the upload through.
            uploadedHash_ = same ? archiveHash(state::packSaveArchive(device)) : std::string();
            uploadWanted_ = !same;
            uploadAt_ = Clock::now();
            saveCloudState();
            return done();
        }
        conflictPending_ = true;
        pendingCloud_ = cloud.files;
        pendingGeneration_ = generation;
        saveCloudState();
        // conflictPending_ is set before this call because done may run tick, which could
        // otherwise start an upload over the cloud's copy. The queue is released before the player
        // is asked, as the choice may take any length of time.
        done();
        if (!deviceSummary.progress) {
            // Nothing to lose here: the cloud's profile is taken without asking.
            resolveConflict(false);
            return;
        }
        if (onConflict_) onConflict_({deviceSummary, cloudSummary, savedAt});
        else plat::logInfo("game services (online): the cloud holds another profile; it waits for the player's choice");
    });
}

void WebGameServices::resolveConflict(bool keepDevice) {
    if (!conflictPending_) return;
    std::string error;
    bool ok = false;
    std::string hash;
    if (keepDevice) {
        ok = state::keepAsideProfileFiles(dataDir_, pendingCloud_, &error);
    } else {
        ok = state::replaceProfileFiles(dataDir_, pendingCloud_, &error);
        hash = archiveHash(state::packSaveArchive(pendingCloud_));
    }
    // The files are handled before any of the state below changes, so after a failure
    // resolveConflict can be called again with either choice.
    if (!ok) {
        // Nothing is overwritten that was not kept: the choice stays open.
        plat::logWarning("game services (online): the chosen profile could not be put in place: " + error);
        return;
    }
    conflictPending_ = false;
    pendingCloud_.clear();
    // The copy seen at the comparison becomes the known one, so a kept device profile is uploaded
    // over just that copy. If the cloud has moved on since, a 409 or 412 starts the comparison
    // again.
    generation_ = pendingGeneration_;
    // Empty when the device's profile was kept, so upload sends it. Otherwise it is the hash of
    // the cloud's files, and the profile just put in place is not sent back.
    uploadedHash_ = hash;
    uploadWanted_ = keepDevice;
    uploadAt_ = Clock::now();
    saveCloudState();
    plat::logInfo(keepDevice ? "game services (online): this device's profile was kept; the cloud's is kept aside"
                             : "game services (online): the cloud's profile was taken; this device's is kept aside");
    // Called last, when the files, generation and hash already agree, since the handler may call
    // back into this class.
    if (!keepDevice && onReplaced_) onReplaced_();
}
