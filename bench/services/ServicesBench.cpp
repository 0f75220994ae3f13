// The services' load benchmark: starts catcounter-services on SQLite and then on a PostgreSQL of
// its own (both on 127.0.0.1, nothing else is reached), puts a board of a million accounts in
// each database, and lets simulated players sign in, submit scores, read the top 50 and their
// neighbourhood and upload saves for a fixed time. Prints throughput and p50/p99 per endpoint,
// the rank lookups' latency on the full board, and the server's peak memory. Stops by itself.
//   build/default/server/services_bench [--seconds 60] [--players 1000] [--accounts 1000000]
//                                       [--engines sqlite,postgresql] [--connections 48]
//                                       [--server-arg=--db-connections=16 ...]
#include <CLI/CLI.hpp>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "../../tests/server/ServicesHarness.h"
#include "ConnectionPool.h"
#include "PostgresConnection.h"
#include "RankIndex.h"
#include "Schema.h"
#include "SqliteConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kBoard = "catcounter.leaderboard.best_run";

// Scores as a game's best runs fall: most players low, few high, many ties.
int64_t drawScore(std::mt19937_64& rng) {
    std::exponential_distribution<double> e(1.0 / 60.0);
    return std::min<int64_t>(services::rank::kMaxScore, static_cast<int64_t>(e(rng)));
}

// A million board entries written straight into the database, with the rank index's counts.
void seed(services::ConnectionPool& pool, int64_t accounts) {
    std::mt19937_64 rng(1);
    std::map<int64_t, int64_t> arrivals;   // score -> entries so far (the next tie)
    std::map<std::pair<int64_t, int64_t>, int64_t> counts;
    auto c = pool.borrow();
    c->begin(true);
    constexpr int64_t kRows = 500;
    std::string accSql = "INSERT INTO accounts (id, name, created_at) VALUES ";
    std::string scoreSql = "INSERT INTO scores (board, period, account, score, tie, reached_at) VALUES ";
    for (int64_t r = 0; r < kRows; ++r) {
        const std::string p = std::to_string(r * 3), q = std::to_string(r * 6);
        accSql += (r ? ", " : "") + std::string("($") + std::to_string(r * 3 + 1) + ", $" + std::to_string(r * 3 + 2) +
                  ", $" + std::to_string(r * 3 + 3) + ")";
        scoreSql += (r ? ", " : "") + std::string("(");
        for (int k = 1; k <= 6; ++k) scoreSql += "$" + std::to_string(r * 6 + k) + (k < 6 ? ", " : ")");
    }
    for (int64_t start = 1; start <= accounts; start += kRows) {
        std::vector<services::SqlValue> a, s;
        for (int64_t id = start; id < start + kRows; ++id) {
            const bool real = id <= accounts;
            const int64_t acc = real ? id : accounts + 10'000'000 + id;   // padding rows, deleted below
            a.insert(a.end(), {acc, std::string("냥집사") + std::to_string(id % 10000), int64_t{0}});
            const int64_t score = drawScore(rng);
            const int64_t tie = real ? arrivals[score]++ : 0;
            s.insert(s.end(), {std::string(real ? kBoard : "padding"), int64_t{0}, acc, score, tie, int64_t{0}});
            if (real) {
                const auto b = services::rank::buckets(score, tie);
                for (int l = 0; l < services::rank::kLevels; ++l) ++counts[{l, b[static_cast<size_t>(l)]}];
            }
        }
        c->query(accSql, a);
        c->query(scoreSql, s);
    }
    c->query("DELETE FROM scores WHERE board = 'padding'", {});
    c->query("DELETE FROM accounts WHERE id > $1", {accounts});
    for (const auto& [key, n] : counts) {
        const int64_t arr = key.first == 2 ? arrivals[key.second] : 0;
        c->query("INSERT INTO rank_counts (board, period, level, bucket, n, arrivals) VALUES ($1, 0, $2, $3, $4, $5)",
                 {std::string(kBoard), int64_t{key.first}, key.second, n, arr});
    }
    if (c->dialect() == services::Dialect::Postgres)
        c->query("SELECT setval('accounts_id_seq', (SELECT MAX(id) FROM accounts))", {});
    c->commit();
    // As after any bulk load: statistics for the planner, and on PostgreSQL the visibility map
    // that lets a count over the board's index skip the table (autovacuum would get there by
    // itself on a server that has run for a while; the benchmark should not measure a database
    // minutes old). VACUUM runs outside a transaction.
    c->query(c->dialect() == services::Dialect::Postgres ? "VACUUM ANALYZE" : "ANALYZE", {});
}

struct Samples {
    std::map<std::string, std::vector<double>> ms;   // endpoint -> latencies
    std::map<std::string, int64_t> failures;
    void merge(const Samples& o) {
        for (const auto& [k, v] : o.ms) ms[k].insert(ms[k].end(), v.begin(), v.end());
        for (const auto& [k, v] : o.failures) failures[k] += v;
    }
};

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const size_t at = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

int64_t peakKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
    return -1;
}

// CPU time (user + system, seconds) a process has used so far; with `children`, also that of its
// direct children (a PostgreSQL cluster's backends are the postmaster's children).
double cpuSeconds(pid_t pid, bool children = false) {
    const auto ofStat = [](const std::string& path, pid_t* parent) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto close = text.rfind(')');   // the command name may hold spaces
        if (close == std::string::npos) return 0.0;
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        long long ppid = 0, skip = 0, utime = 0, stime = 0;
        rest >> state >> ppid;
        for (int i = 0; i < 9; ++i) rest >> skip;
        rest >> utime >> stime;
        if (parent) *parent = static_cast<pid_t>(ppid);
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    };
    double total = ofStat("/proc/" + std::to_string(pid) + "/stat", nullptr);
    if (!children) return total;
    if (DIR* d = opendir("/proc")) {
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
            pid_t parent = 0;
            const double t = ofStat(std::string("/proc/") + e->d_name + "/stat", &parent);
            if (parent == pid) total += t;
        }
        closedir(d);
    }
    return total;
}

double ownCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double loadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

struct Sim {
    std::string token;
    int64_t generation = 0;
    int round = 0;
};

void runEngine(const std::string& engine, int seconds, int players, int64_t accounts, int connections,
               const std::vector<std::string>& serverArgs) {
    std::unique_ptr<svtest::Postgres> pg;
    std::string db;
    // The SQLite folder goes when the run ends (after the server, which is made later and so
    // stopped first): a million-entry board is a few hundred MB of /tmp.
    struct RemovedAtEnd {
        std::filesystem::path dir;
        ~RemovedAtEnd() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } folder;
    if (engine == "postgresql") {
        pg = std::make_unique<svtest::Postgres>();
        db = pg->newDatabase();
    } else {
        folder.dir = svtest::tempFolder("bench");
        db = "sqlite:" + (folder.dir / "services.db").string();
    }
    std::printf("\n== %s: seeding %lld board entries ...\n", engine.c_str(), static_cast<long long>(accounts));
    std::fflush(stdout);
    const auto seedStart = Clock::now();
    {
        std::unique_ptr<services::ConnectionPool> pool;
        if (engine == "postgresql")
            pool = std::make_unique<services::ConnectionPool>(
                [db] { return std::make_unique<services::PostgresConnection>(db); }, 1, services::Dialect::Postgres);
        else {
            const std::string path = db.substr(7);
            auto lock = std::make_shared<std::mutex>();
            pool = std::make_unique<services::ConnectionPool>(
                [path, lock] { return std::make_unique<services::SqliteConnection>(path, lock); }, 1,
                services::Dialect::Sqlite);
        }
        services::migrate(*pool);
        seed(*pool, accounts);
    }
    std::printf("   seeded in %.1f s\n", std::chrono::duration<double>(Clock::now() - seedStart).count());

    std::vector<std::string> args = {"--threads", std::to_string(connections + 8), "--address-rate", "0",
                                     "--account-rate", "0", "--signup-rate", "0"};
    args.insert(args.end(), serverArgs.begin(), serverArgs.end());
    svtest::Server server(db, args);
    std::printf("   server pid %d\n", static_cast<int>(server.pid()));   // for a profiler to attach to
    std::fflush(stdout);
    std::vector<Sim> sims(static_cast<size_t>(players));
    std::vector<std::string> saves;
    for (int i = 0; i < 8; ++i) saves.push_back(svtest::saveArchive(100 * i, i, i));

    const auto timed = [](Samples& s, const std::string& name, const std::function<bool()>& call) {
        const auto t0 = Clock::now();
        const bool ok = call();
        s.ms[name].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!ok) ++s.failures[name];
    };
    std::atomic<bool> stop{false};
    const pid_t dbPid = pg ? pg->postmasterPid() : -1;
    const double serverCpu0 = cpuSeconds(server.pid()), dbCpu0 = dbPid > 0 ? cpuSeconds(dbPid, true) : 0,
                 ownCpu0 = ownCpuSeconds(), load0 = loadAverage();
    std::vector<Samples> perWorker(static_cast<size_t>(connections));
    std::vector<std::thread> workers;
    const auto start = Clock::now();
    for (int w = 0; w < connections; ++w) {
        workers.emplace_back([&, w] {
            auto c = server.client();
            c.set_keep_alive(true);
            std::mt19937_64 rng(static_cast<uint64_t>(w) + 7);
            Samples& s = perWorker[static_cast<size_t>(w)];
            // Each connection carries its share of the players, one request at a time.
            std::vector<Sim*> mine;
            for (size_t i = static_cast<size_t>(w); i < sims.size(); i += static_cast<size_t>(connections)) mine.push_back(&sims[i]);
            for (Sim* p : mine)
                timed(s, "POST /v1/accounts", [&] {
                    auto r = c.Post("/v1/accounts", "", "application/json");
                    if (!r || r->status != 201) return false;
                    p->token = nlohmann::json::parse(r->body)["token"];
                    return true;
                });
            while (!stop) {
                for (Sim* p : mine) {
                    if (stop) break;
                    const auto h = svtest::auth(p->token);
                    timed(s, "POST scores", [&] {
                        const std::string b = "{\"score\": " + std::to_string(drawScore(rng)) + "}";
                        auto r = c.Post((std::string("/v1/leaderboards/") + kBoard + "/scores").c_str(), h, b, "application/json");
                        return r && r->status == 200;
                    });
                    timed(s, "GET top 50", [&] {
                        auto r = c.Get((std::string("/v1/leaderboards/") + kBoard + "?limit=50").c_str(), h);
                        return r && r->status == 200;
                    });
                    timed(s, "GET around-me", [&] {
                        auto r = c.Get((std::string("/v1/leaderboards/") + kBoard + "/around-me").c_str(), h);
                        return r && r->status == 200;
                    });
                    if (p->round++ % 5 == 0)
                        timed(s, "PUT /v1/save", [&] {
                            httplib::Headers hm = h;
                            if (p->generation > 0) hm.emplace("If-Match", std::to_string(p->generation));
                            auto r = c.Put("/v1/save", hm, saves[static_cast<size_t>(p->round) % saves.size()], "application/x-tar");
                            if (!r || (r->status != 200 && r->status != 201)) return false;
                            p->generation = nlohmann::json::parse(r->body)["generation"];
                            return true;
                        });
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& t : workers) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double serverCpu = cpuSeconds(server.pid()) - serverCpu0,
                 dbCpu = dbPid > 0 ? cpuSeconds(dbPid, true) - dbCpu0 : 0, ownCpu = ownCpuSeconds() - ownCpu0,
                 load1 = loadAverage();
    Samples all;
    for (const Samples& s : perWorker) all.merge(s);

    // "My rank" on the full board with the server otherwise quiet: one client, in turn.
    {
        auto c = server.client();
        c.set_keep_alive(true);   // as the game keeps its connection; else each ask is a new one
        std::mt19937_64 rng(3);
        Samples& s = all;
        for (int i = 0; i < 3000; ++i) {
            const Sim& p = sims[rng() % sims.size()];
            timed(s, "quiet around-me (my rank)", [&] {
                auto r = c.Get((std::string("/v1/leaderboards/") + kBoard + "/around-me").c_str(), svtest::auth(p.token));
                return r && r->status == 200;
            });
        }
    }
    const int64_t peak = peakKb(server.pid());
    if (!pg) {
        std::error_code ec;
        std::printf("   SQLite file %.0f MB, its write-ahead log %.0f MB\n",
                    static_cast<double>(std::filesystem::file_size(db.substr(7), ec)) / 1e6,
                    static_cast<double>(std::filesystem::file_size(db.substr(7) + "-wal", ec)) / 1e6);
    }

    std::printf("   %d players on %d connections for %.1f s, %lld accounts on the board\n", players, connections, elapsed,
                static_cast<long long>(accounts));
    std::printf("   %-28s %10s %10s %9s %9s %8s\n", "endpoint", "requests", "per s", "p50 ms", "p99 ms", "failed");
    for (auto& [name, v] : all.ms) {
        const bool quiet = name.rfind("quiet", 0) == 0;
        const double rate = quiet ? 0 : static_cast<double>(v.size()) / elapsed;
        const size_t n = v.size();
        const double p50 = percentile(v, 0.50), p99 = percentile(v, 0.99);
        std::printf("   %-28s %10zu %10.0f %9.2f %9.2f %8lld\n", name.c_str(), n, rate, p50, p99,
                    static_cast<long long>(all.failures[name]));
    }
    const double reads =
        static_cast<double>(all.ms["GET top 50"].size() + all.ms["GET around-me"].size()) / elapsed;
    std::printf("   board reads %.0f/s, submissions %.0f/s, server peak memory %.1f MB\n", reads,
                static_cast<double>(all.ms["POST scores"].size()) / elapsed, static_cast<double>(peak) / 1024.0);
    // Where the machine's time went during the load: what the server, the database's own
    // processes and this generator used, per request, beside the machine's load average (other
    // work on a shared machine takes its share of the cores too).
    size_t requests = 0;
    for (const auto& [name, v] : all.ms)
        if (name.rfind("quiet", 0) != 0) requests += v.size();
    const double perRequest = requests ? 1e6 / static_cast<double>(requests) : 0;
    std::printf("   CPU under load: server %.1f s (%.0f us/request, %.1f cores)", serverCpu, serverCpu * perRequest,
                serverCpu / elapsed);
    if (dbPid > 0) std::printf(", PostgreSQL %.1f s (%.0f us/request)", dbCpu, dbCpu * perRequest);
    std::printf(", generator %.1f s (%.0f us/request); load average %.1f -> %.1f on %ld cores\n", ownCpu,
                ownCpu * perRequest, load0, load1, sysconf(_SC_NPROCESSORS_ONLN));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"load benchmark of catcounter-services (127.0.0.1 only)"};
    int seconds = 60, players = 1000, connections = 48;
    int64_t accounts = 1'000'000;
    std::vector<std::string> engines = {"sqlite", "postgresql"};
    app.add_option("--seconds", seconds)->capture_default_str();
    app.add_option("--players", players)->capture_default_str();
    app.add_option("--accounts", accounts)->capture_default_str();
    app.add_option("--connections", connections)->capture_default_str();
    app.add_option("--engines", engines)->delimiter(',')->capture_default_str();
    std::vector<std::string> serverArgs;
    app.add_option("--server-arg", serverArgs, "one more argument for the server (repeatable), e.g. --server-arg=--db-connections=8");
    CLI11_PARSE(app, argc, argv);
    for (const std::string& e : engines) runEngine(e, seconds, players, accounts, connections, serverArgs);
    return 0;
}
