// The server where things go wrong: killed in the middle of an upload, stopped with a request
// in flight, its database restarted under it, and two servers sharing one PostgreSQL.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "SaveSummary.h"
#include "SqlEngine.h"
#include "ServicesHarness.h"

namespace {

using nlohmann::json;
using svtest::auth;

// No response gives a null value and a malformed body a discarded one, without an exception, so a
// bad answer shows up in the test's own comparison.
json body(const httplib::Result& r) { return r ? json::parse(r->body, nullptr, false) : json(); }

// A connection that sends what it is given, as slowly as the test likes.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("connect failed");
    }
    ~RawConnection() { close(fd_); }
    void send(const std::string& s) {
        size_t at = 0;
        while (at < s.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
            // that would end the test process. The error just ends the sending: a server that goes
            // away is an expected case here.
            const ssize_t n = ::send(fd_, s.data() + at, s.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
    }
    // Everything until the server closes or `within` passes.
    std::string receive(std::chrono::milliseconds within) {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            // Short waits, so that the deadline is looked at about every 100 ms even when nothing
            // arrives.
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            const ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
            // Enough for the small JSON answers read here: the headers have ended and a closing
            // brace has come. It does not count Content-Length, so a longer or nested body could
            // be returned in part.
            if (out.find("\r\n\r\n") != std::string::npos && out.find('}') != std::string::npos) break;
        }
        return out;
    }

private:
    int fd_;
};

// The head announces the full length whatever the caller sends after it, which is how a test
// leaves the server waiting for the rest of a body. An ifMatch of 0 leaves the header out, as for
// a first save.
std::string uploadHead(const std::string& token, size_t length, int64_t ifMatch) {
    std::string h = "PUT /v1/save HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                    "\r\nContent-Type: application/x-tar\r\nContent-Length: " + std::to_string(length) + "\r\n";
    if (ifMatch > 0) h += "If-Match: " + std::to_string(ifMatch) + "\r\n";
    return h + "Connection: close\r\n\r\n";
}

class RobustnessTest : public ::testing::TestWithParam<std::string> {
protected:
    std::string database() {
        if (GetParam() == "postgresql") {
            // Kept in the fixture, so the cluster outlives the Server objects, which are locals of
            // the test body.
            pg_ = std::make_unique<svtest::Postgres>();
            return pg_->newDatabase();
        }
        return "sqlite:" + (svtest::tempFolder("robust") / "services.db").string();
    }
    std::unique_ptr<svtest::Postgres> pg_;
};

// In each round one thread uploads saves in a row while the main thread leaves another upload half
// sent and kills the server at a varying moment. A second server on the same database then shows
// what was stored. The account and its save carry over from round to round.
TEST_P(RobustnessTest, SigkillDuringUploadsLeavesTheOldSaveOrTheNewOneWhole) {
    const std::string db = database();
    std::string token;
    std::map<int, std::string> sent;   // gold -> archive, for every upload ever started
    int64_t acknowledged = 0;
    std::mt19937 rng(26);
    for (int round = 0; round < 5; ++round) {
        svtest::Server s(db, svtest::generousLimits());
        auto c = s.client();
        if (token.empty()) token = svtest::signUp(c).token;
        // Uploads one after another until the kill; each a save of its own gold.
        std::atomic<bool> stop{false};
        std::mutex m;
        std::thread uploader([&] {
            auto uc = s.client();
            for (int k = 0; !stop; ++k) {
                // The gold tells the uploads apart: round 2, upload 5 has gold 2005. The value
                // ending in 999 is used by the cut-off upload.
                const int gold = round * 1000 + k;
                const std::string a = svtest::saveArchive(gold, k);
                int64_t gen;
                {
                    std::lock_guard lock(m);
                    // Noted before it is sent: the kill can fall after the save was stored but
                    // before the answer came, and such a save must still be recognised below.
                    sent[gold] = a;
                    gen = acknowledged;
                }
                httplib::Headers h = auth(token);
                // Generation 0 means that nothing has been saved yet, so the first upload goes
                // without a condition.
                if (gen > 0) h.emplace("If-Match", std::to_string(gen));
                const auto r = uc.Put("/v1/save", h, a, "application/x-tar");
                // No response means the connection failed, as it does when the server is killed;
                // the thread ends and can be joined.
                if (!r) return;
                if (r->status == 200 || r->status == 201) {
                    std::lock_guard lock(m);
                    acknowledged = body(r)["generation"].get<int64_t>();
                }
            }
        });
        // Between 30 and 149 ms. The fixed seed gives the same series of waits on each run, though
        // the point the server has reached may still differ.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + rng() % 120));
        // And one upload cut off in the middle of its body.
        const std::string half = svtest::saveArchive(round * 1000 + 999, 1);
        RawConnection raw(s.port());
        // Full Content-Length but half of the bytes. Its gold is left out of sent, so storing it
        // would fail the lookup below.
        raw.send(uploadHead(token, half.size(), 1) + half.substr(0, half.size() / 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s.kill();
        stop = true;
        // After the join no other thread touches sent and acknowledged, so the checks below read
        // them without the lock.
        uploader.join();

        svtest::Server again(db, svtest::generousLimits());
        auto ac = again.client();
        const auto r = ac.Get("/v1/save", auth(token));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
        const json j = body(r);
        const std::string archive = svtest::decodeBase64(j["archive"]);
        const int gold = j["summary"]["gold"];
        ASSERT_TRUE(sent.count(gold)) << gold;
        EXPECT_EQ(archive, sent[gold]);   // whole: exactly one upload's bytes
        EXPECT_NE(gold, round * 1000 + 999);
        EXPECT_TRUE(services::readSaveArchive(services::Blob(archive.begin(), archive.end())).ok());
        // The stored generation may be one ahead of the last acknowledged one, when the kill came
        // between the commit and the answer. With 4 acknowledged, 4 and 5 are both right: 3 would
        // be a lost save, and 6 is impossible with one upload at a time.
        EXPECT_GE(j["generation"].get<int64_t>(), acknowledged);
        EXPECT_LE(j["generation"].get<int64_t>(), acknowledged + 1);
        // Takes over a save that was stored but not acknowledged; otherwise the next round would
        // send a stale If-Match.
        acknowledged = j["generation"];
    }
}

// Half of an upload is sent, SIGTERM follows, and then the other half. The server has to answer
// the request in full, exit with status 0 and leave the save in the database.
TEST_P(RobustnessTest, SigtermFinishesTheRequestInFlight) {
    const std::string db = database();
    svtest::Server s(db, svtest::generousLimits());
    auto c = s.client();
    const std::string token = svtest::signUp(c).token;
    const std::string a = svtest::saveArchive(77, 7);
    RawConnection raw(s.port());
    raw.send(uploadHead(token, a.size(), 0) + a.substr(0, a.size() / 2));
    // Time for the server to accept the connection and start on the request, so that it counts as
    // in flight when the signal comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // terminate() blocks until the process has ended, and the process is waiting for the rest of
    // the body, so it needs a thread of its own while this one goes on sending.
    std::thread term([&] { EXPECT_EQ(s.terminate(), 0); });
    // Lets the signal arrive before the second half does; without the pause the request could be
    // finished before the shutdown begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    raw.send(a.substr(a.size() / 2));
    const std::string reply = raw.receive(std::chrono::seconds(10));
    term.join();
    // Searching backwards from position 0 matches at the very start or not at all, so this is a
    // prefix check. The status is 201 because this is the account's first save.
    EXPECT_EQ(reply.rfind("HTTP/1.1 201", 0), 0u) << reply;
    // Stored and readable by the next server.
    svtest::Server again(db, svtest::generousLimits());
    auto ac = again.client();
    EXPECT_EQ(body(ac.Get("/v1/save", auth(token)))["summary"]["gold"], 77);
}

INSTANTIATE_TEST_SUITE_P(Engines, RobustnessTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& p) { return std::string(p.param); });

// One server process and one client go through the whole outage. Since the server is not started
// again, a 200 at the end shows that it found its way back to the database alone.
TEST(PostgresRobustnessTest, DatabaseRestartGives503ThenRecoversByItself) {
    svtest::Postgres pg;
    svtest::Server s(pg.newDatabase(), svtest::generousLimits());
    auto c = s.client();
    const svtest::Player p = svtest::signUp(c);
    ASSERT_EQ(c.Get("/v1/me", auth(p.token))->status, 200);
    // A fast shutdown also cuts the connections the server already holds, so it meets broken ones
    // as well as refused ones.
    pg.stop();
    for (const char* path : {"/v1/me", "/healthz", "/v1/leaderboards/b"}) {
        const auto r = c.Get(path, auth(p.token));
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 503) << path;
        EXPECT_EQ(body(r)["error"], "unavailable");
        EXPECT_EQ(r->get_header_value("Retry-After"), "1");
    }
    EXPECT_EQ(c.Post("/v1/leaderboards/b/scores", auth(p.token), "{\"score\": 3}", "application/json")->status, 503);
    pg.start();
    // start() returns when PostgreSQL takes connections, but the server may need a moment to
    // reconnect, so the request is repeated for up to 30 seconds.
    EXPECT_TRUE(svtest::eventually(
        [&] {
            const auto r = c.Get("/v1/me", auth(p.token));
            return r && r->status == 200;
        },
        std::chrono::seconds(30)));
    const auto after = c.Post("/v1/leaderboards/b/scores", auth(p.token), "{\"score\": 3}", "application/json");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    EXPECT_EQ(c.Get("/healthz")->status, 200);
}

TEST(PostgresRobustnessTest, TwoServersOnOneDatabaseActAsOne) {
    svtest::Postgres pg;
    const std::string db = pg.newDatabase();
    // Both start at once: the schema is made once, by whichever gets there first.
    auto a = std::make_unique<svtest::Server>(db, svtest::generousLimits(), false);
    auto b = std::make_unique<svtest::Server>(db, svtest::generousLimits(), false);
    // Waiting starts only after both processes exist; with the constructor's own wait, the first
    // would have finished its start before the second began.
    a->waitUntilListening();
    b->waitUntilListening();
    auto ca = a->client(), cb = b->client();

    // Players on either server submit at the same time, through both.
    std::vector<svtest::Player> players;
    for (int i = 0; i < 12; ++i) players.push_back(svtest::signUp(i % 2 ? ca : cb));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < players.size(); ++i) {
        threads.emplace_back([&, i] {
            // A client of its own for each thread. Odd players go through a and even ones through
            // b, the same server they signed up on.
            auto ci = (i % 2 ? a : b)->client();
            for (int k = 0; k < 10; ++k) {
                // Players 1, 5 and 9 all send 10 to 19 and end level at 19. The twelve players
                // thus form four groups of three with equal final scores.
                const int score = static_cast<int>(i % 4) * 10 + k;   // ties between players
                const auto r = ci.Post("/v1/leaderboards/b/scores", auth(players[i].token),
                                       json{{"score", score}}.dump(), "application/json");
                EXPECT_TRUE(r && r->status == 200);
            }
        });
    }
    for (auto& t : threads) t.join();
    const json topA = body(ca.Get("/v1/leaderboards/b?limit=100", auth(players[0].token)));
    const json topB = body(cb.Get("/v1/leaderboards/b?limit=100", auth(players[1].token)));
    // The whole answers are compared, so both servers must put tied players in the same order,
    // although different accounts ask.
    EXPECT_EQ(topA, topB);
    // 120 scores were sent, but the board has one entry for each player.
    ASSERT_EQ(topA["entries"].size(), players.size());
    for (size_t i = 0; i < players.size(); ++i) {
        const json ra = body(ca.Get("/v1/leaderboards/b/around-me", auth(players[i].token)));
        const json rb = body(cb.Get("/v1/leaderboards/b/around-me", auth(players[i].token)));
        EXPECT_EQ(ra["rank"], rb["rank"]);
        const int64_t rank = ra["rank"];
        ASSERT_GE(rank, 1);
        // Ranks start at 1 and the entries at 0. As each rank must lead to the player's own entry,
        // tied players need ranks of their own: the three at 39 hold 1, 2 and 3 in some order.
        EXPECT_EQ(topA["entries"][static_cast<size_t>(rank - 1)]["account"], players[i].account);
    }
    for (size_t i = 1; i < topA["entries"].size(); ++i)
        EXPECT_GE(topA["entries"][i - 1]["score"].get<int>(), topA["entries"][i]["score"].get<int>());

    // A link code made on one is honoured on the other, once.
    const std::string code = body(ca.Post("/v1/link-codes", auth(players[0].token), "", "application/json"))["code"];
    // Sent without an Authorization header: the code alone stands for the account, and the answer
    // brings a new token for it.
    const auto linked = cb.Post("/v1/link", json{{"code", code}}.dump(), "application/json");
    ASSERT_TRUE(linked);
    ASSERT_EQ(linked->status, 200);
    EXPECT_EQ(body(ca.Get("/v1/me", auth(body(linked)["token"])))["account"], players[0].account);
    // The code was used up on the other server, and the one that issued it must know that.
    EXPECT_EQ(ca.Post("/v1/link", json{{"code", code}}.dump(), "application/json")->status, 400);

    // Generations: one server's upload makes the other's If-Match stale.
    const std::string token = players[2].token;
    ASSERT_EQ(ca.Put("/v1/save", auth(token), svtest::saveArchive(1, 1), "application/x-tar")->status, 201);
    httplib::Headers m1 = auth(token);
    m1.emplace("If-Match", "1");
    // The first save made generation 1, so this condition holds and the save becomes generation 2.
    // Sending the same header again below is then out of date.
    EXPECT_EQ(cb.Put("/v1/save", m1, svtest::saveArchive(2, 2), "application/x-tar")->status, 200);
    const auto stale = ca.Put("/v1/save", m1, svtest::saveArchive(3, 3), "application/x-tar");
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 409);
    // The refusal describes the save that is stored, generation 2 with gold 2, and not the
    // rejected one with gold 3.
    EXPECT_EQ(body(stale)["current"]["generation"], 2);
    EXPECT_EQ(body(stale)["current"]["summary"]["gold"], 2);
}

}  // namespace
