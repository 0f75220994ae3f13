/*
 * Starts the real processes that the tests talk to and gives small helpers for accounts, saves and
 * waiting. A Postgres object builds a cluster with initdb, starts it on a probed port and hands
 * out connection URLs; a Server takes such a URL, forks the services binary and learns its port
 * from the first line the binary prints. Cleanup hangs on the kernel: a pipe that closes tells the
 * watchdog to remove the cluster, and a parent-death signal ends the server. A Server has no
 * usable port until waitUntilListening has returned.
 */
#include "ServicesHarness.h"

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <stdexcept>
#include <thread>

#include "state/CatRoster.h"
#include "state/Player.h"
#include "state/SaveArchive.h"
#include "state/SaveCodec.h"

namespace svtest {

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// Binding to port 0 makes the kernel pick an unused port, which getsockname then reads back. The
// port is not held after the close, so another process may take it first; the Postgres constructor
// therefore tries again with a new one.
int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        throw std::runtime_error("no free port");
    }
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// The first version in this order that has pg_ctl wins, not the newest: with 14 and 16 installed,
// 16 is used; with 15 and 17, it is 15.
fs::path postgresBin() {
    for (const char* v : {"15", "16", "17", "14", "13"}) {
        const fs::path p = fs::path("/usr/lib/postgresql") / v / "bin";
        if (fs::exists(p / "pg_ctl")) return p;
    }
    throw std::runtime_error("PostgreSQL is not installed (the Debian package postgresql; scripts/install-deps.sh)");
}

// Runs a program and waits for it; its output goes to `log`.
int runProgram(const std::vector<std::string>& args, const fs::path& log, bool asNobody) {
    // The result is the program's exit status, or -1 when a signal ended it. The child itself
    // reports 126 when it could not become nobody and 127 when the program could not be executed.
    const pid_t pid = fork();
    if (pid == 0) {
        // Opened before the change of user, so the log is created with the caller's own rights.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        if (asNobody) {
            if (chdir("/tmp") != 0) _exit(126);
            // The order matters: the groups and the group id must go while the process is still
            // root, because after setuid it may no longer change them.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // _exit rather than exit: the child is a copy of the test process and must not run its
        // exit handlers or flush its buffered output a second time.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

fs::path tempFolder(const std::string& name) {
    const char* base = std::getenv("TEST_TMPDIR");
    fs::path dir = fs::path(base ? base : "/tmp") /
                   ("services-" + name + "-" + std::to_string(getpid()) + "-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    return dir;
}

// The condition is checked at least once, even with a zero deadline, and one last time after the
// deadline. A slow condition can make the whole wait longer than asked.
bool eventually(const std::function<bool()>& f, std::chrono::milliseconds within) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return f();
}

// --- PostgreSQL

Postgres::Postgres() : bin_(postgresBin()) {
    // /tmp rather than the build folder: the user nobody must reach it through every parent.
    char templ[] = "/tmp/catcounter-pg-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
    if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
    dir_ = templ;
    const bool root = geteuid() == 0;
    if (root && chown(dir_.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("cannot hand the folder to nobody");
    // Trust authentication is what lets the URLs from newDatabase go without a password.
    run({(bin_ / "initdb").string(), "-D", (dir_ / "data").string(), "-U", "postgres", "--auth=trust", "-E", "UTF8",
         "--locale=C", "--no-sync"});
    // The watchdog: when this process ends (its end of the pipe closes), the cluster stops and
    // its folder goes.
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    watchdog_ = fork();
    if (watchdog_ == 0) {
        // The watchdog must drop its own copy of the write end, or its read below would never see
        // the end of the pipe.
        close(fds[1]);
        // In a session of its own, the watchdog does not get a Ctrl-C meant for the test's
        // terminal group, so it survives to clean up.
        setsid();
        char c;
        // Nothing is written to the pipe; read blocks until the last write end is closed, then
        // returns 0.
        while (read(fds[0], &c, 1) > 0) {
        }
        const std::string data = (dir_ / "data").string();
        // The result is ignored: after a test has called stop() there is no cluster to stop, and
        // the folder must go all the same.
        runProgram({(bin_ / "pg_ctl").string(), "-D", data, "-m", "immediate", "-w", "stop"}, dir_ / "watchdog.log", root);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        _exit(0);
    }
    close(fds[0]);
    watchdogPipe_ = fds[1];
    // Without this, a program executed later from this process, such as a Server, would keep the
    // write end open and hold the watchdog back.
    fcntl(watchdogPipe_, F_SETFD, FD_CLOEXEC);
    // Five attempts at most, each with a new port, in case another process took the probed one;
    // the last failure is passed on.
    for (int attempt = 0;; ++attempt) {
        port_ = freePort();
        try {
            start();
            break;
        } catch (...) {
            if (attempt >= 4) throw;
        }
    }
}

Postgres::~Postgres() {
    // The close must come before the wait: it is what wakes the watchdog. Waiting for it means the
    // stop and the removal have been tried by the time the destructor returns.
    if (watchdogPipe_ >= 0) close(watchdogPipe_);
    if (watchdog_ > 0) waitpid(watchdog_, nullptr, 0);
}

// The log is appended to by each command, so the exception carries the output of earlier commands
// too.
void Postgres::run(const std::vector<std::string>& args, bool check) const {
    const fs::path log = dir_ / "commands.log";
    const int rc = runProgram(args, log, geteuid() == 0);
    if (check && rc != 0) throw std::runtime_error(args[0] + " failed: " + readFile(log));
}

// Uses the port_ already chosen, so URLs given out earlier work again after a stop() and start().
// With -w, pg_ctl returns once the cluster takes connections, or fails after 30 seconds.
void Postgres::start() {
    const std::string options = "-p " + std::to_string(port_) + " -k " + dir_.string() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
    run({(bin_ / "pg_ctl").string(), "-D", (dir_ / "data").string(), "-l", (dir_ / "server.log").string(), "-o", options,
         "-w", "-t", "30", "start"});
}

void Postgres::stop() {
    run({(bin_ / "pg_ctl").string(), "-D", (dir_ / "data").string(), "-m", "fast", "-w", "-t", "30", "stop"});
}

pid_t Postgres::postmasterPid() const {
    std::ifstream in(dir_ / "data" / "postmaster.pid");
    pid_t pid = -1;
    // The process id is the first line of the file. PostgreSQL removes the file on an orderly
    // shutdown, and then this read fails.
    if (!(in >> pid)) return -1;
    return pid;
}

std::string Postgres::newDatabase() {
    const std::string base = "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/";
    const std::string name = "t" + std::to_string(++databases_);
    pqxx::connection c(base + "postgres");
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the nontransaction. The
    // counter gives t1, t2 and so on.
    pqxx::nontransaction n(c);
    n.exec("CREATE DATABASE " + name);
    return base + name;
}

// --- the server

Server::Server(const std::string& database, std::vector<std::string> extraArgs, bool wait) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended between fork and prctl, no death signal will come; the changed
        // parent id shows it.
        if (getppid() != parent) _exit(1);
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> args = {CATCOUNTER_SERVICES_BIN, "--database", database, "--port", "0"};
        // Eight threads are a default that a caller's own --threads replaces.
        if (std::find(extraArgs.begin(), extraArgs.end(), "--threads") == extraArgs.end())
            args.insert(args.end(), {"--threads", "8"});
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    output_ = out[0];
    if (wait) waitUntilListening();
}

void Server::waitUntilListening() {
    if (output_ < 0) return;
    const int out[1] = {output_};
    // Cleared at once, so that the destructor does not close the descriptor again and a second
    // call returns immediately.
    output_ = -1;
    // The server prints "listening on http://HOST:PORT" once it takes connections.
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        const ssize_t n = read(out[0], buf, sizeof buf);
        // End of output before a full line means that the server has exited; the check below turns
        // that into an exception.
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    const auto colon = text.rfind(':');
    if (text.find("listening on") == std::string::npos || colon == std::string::npos) {
        kill();
        throw std::runtime_error("the server did not start: " + text);
    }
    port_ = std::stoi(text.substr(colon + 1));
}

Server::~Server() {
    if (output_ >= 0) close(output_);
    kill();
}

httplib::Client Server::client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(5);
    c.set_read_timeout(15);
    c.set_write_timeout(15);
    c.set_tcp_nodelay(true);   // headers and body go in two writes: no 40 ms wait for an ACK
    return c;
}

int Server::terminate() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // 300 polls 50 ms apart, about 15 seconds, before the process is killed.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill();
    return -1;
}

void Server::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // Once reaped, the id may be given to another process, so it is forgotten here; later calls to
    // kill() or terminate() then do nothing.
    pid_ = -1;
}

std::vector<std::string> generousLimits() {
    return {"--address-rate", "0", "--account-rate", "0", "--signup-rate", "0"};
}

Player signUp(httplib::Client& c) {
    const auto r = c.Post("/v1/accounts", "", "application/json");
    if (!r || r->status != 201) throw std::runtime_error("sign-up failed");
    const auto j = nlohmann::json::parse(r->body);
    return {j.at("token").get<std::string>(), j.at("account").get<int64_t>()};
}

httplib::Headers auth(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// Encodes the game's own ::Player, not the account struct of this namespace. A cat counts as
// befriended when its exp equals its maxExp; of the 20 cats, the first befriendedCats are set so,
// and a larger number is cut to 20.
std::string saveArchive(int gold, int bestCan, int befriendedCats) {
    ::Player p;
    p.Gold = gold;
    p.bestCan = bestCan;
    p.Dia = 7;
    p.stage = 3;
    std::vector<Cats> cats(20);
    for (int i = 0; i < befriendedCats && i < 20; ++i) cats[static_cast<size_t>(i)].exp = cats[static_cast<size_t>(i)].maxExp;
    const std::vector<state::ArchiveFile> files = {{"playerInfo.dat", state::encodePlayer(p)},
                                                   {"catsInfo.dat", state::encodeCats(cats)}};
    const state::Bytes b = state::packSaveArchive(files);
    return std::string(b.begin(), b.end());
}

std::string decodeBase64(const std::string& b64) {
    const std::string t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : b64) {
        if (ch == '=') break;
        // Each character adds 6 bits and a byte leaves once 8 are there. For "QQ==", Q is 16:
        // after two characters acc is 16 * 64 + 16 = 1040 with 12 bits, and 1040 >> 4 is 65, the
        // letter A. The 4 bits left over are padding and are dropped.
        acc = acc << 6 | static_cast<uint32_t>(t.find(ch));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    return out;
}

}  // namespace svtest
