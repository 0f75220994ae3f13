/*
 * Runs the server as a child process with a folder and a port of its own. The constructor fixes
 * both, start() forks the binary and polls the port until it accepts, and stop() ends the child
 * and reaps it. The child's output goes to access.log in that folder, which answered() reads back
 * to count requests. The folder outlives stop(), so a later start() finds the same database and
 * adds to the same log.
 */
#include "online/ServicesProcess.h"

#include "app/OnlineGameServices.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace onlinetest {

namespace {

// Binding to port 0 lets the kernel choose a free port, and getsockname reads back which one.
// Returns 0 if either call fails.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

ServicesProcess::ServicesProcess(const std::string& name)
    : dir_(::testing::TempDir() + "/services_" + name + "_" + std::to_string(::getpid())), port_(freePort()) {
    // A folder left by an earlier process with the same name and pid would bring old rows and log
    // lines into the counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

ServicesProcess::~ServicesProcess() {
    stop();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    fs::remove_all(dir_, ec);
}

void ServicesProcess::start() {
    ASSERT_FALSE(running());
    const std::string log = dir_ + "/access.log";
    const std::string db = "sqlite:" + dir_ + "/services.db";
    const std::string port = std::to_string(port_);
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    // The death signal set here stays in force across execl. If execl returns, it has failed, and
    // the child leaves with _exit so that it runs none of the test process's exit handlers.
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        // Limits far above the tests' own bursts from one address.
        ::execl(CATCOUNTER_SERVICES_BIN, CATCOUNTER_SERVICES_BIN, "--database", db.c_str(), "--host", "127.0.0.1",
                "--port", port.c_str(), "--access-log", "--address-rate", "10000", "--address-burst", "10000",
                "--account-rate", "10000", "--account-burst", "10000", "--signup-rate", "10000", "--signup-burst",
                "10000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!accepts(port_)) {
        int status = 0;
        // waitpid returns 0 while the child lives, so an early exit, such as 127 after a failed
        // execl, fails here at once and not after 20 seconds.
        ASSERT_EQ(::waitpid(pid_, &status, WNOHANG), 0) << "catcounter-services ended at start; see " << log;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "catcounter-services does not listen";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ServicesProcess::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Gives the server up to 200 x 25 ms, 5 seconds, to end on SIGTERM. Once this loop has reaped
    // it, the next waitpid returns -1, not 0, and SIGKILL is skipped.
    for (int i = 0; i < 200 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

int ServicesProcess::answered(const std::string& method, const std::string& path) const {
    std::ifstream in(dir_ + "/access.log");
    std::string line;
    int n = 0;
    // The space after the path keeps longer paths out: "GET /a 200" counts for "/a", "GET /a/b
    // 200" does not.
    const std::string prefix = "catcounter-services: " + method + " " + path + " 2";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

bool framesUntil(OnlineGameServices& client, plat::HeadlessBackend& backend, const std::function<bool()>& done) {
    // The condition is first checked after a frame, so even one that already holds costs one
    // frame.
    for (int i = 0; i < 300; ++i) {
        client.waitIdle(std::chrono::milliseconds(100));
        backend.runFrames(1);
        if (done()) return true;
    }
    return false;
}

}  // namespace onlinetest
