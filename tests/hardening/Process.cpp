/*
 * A program is run as a child process with its standard output on a pipe and its standard error in
 * a file. readLine and wait share the pipe and the buffer pending_: output that wait drains can
 * still be read as lines afterwards. Once the exit status has been collected, reaped_ stops
 * further signals to a pid the system may have given to another process.
 */
#include "hardening/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace hardening {
namespace {

// The monotonic clock keeps deadlines unaffected by changes to the system time.
long long nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

// execv does not search PATH, so argv must be non-empty and start with a usable path. prepare runs
// in the child, after standard error is redirected, so its reason lands in stderrPath and the exit
// code is 125; a failed exec gives 127.
Child Child::start(const std::vector<std::string>& argv, const std::string& stderrPath,
                   std::function<bool(std::string& why)> prepare) {
    // Both ends close on exec, while the copy made by dup2 stays open as standard output. The
    // reader therefore sees the end of the output once no process holds that copy.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        if (prepare) {
            std::string why;
            if (!prepare(why)) {
                why += '\n';
                (void)!::write(STDERR_FILENO, why.data(), why.size());
                ::_exit(125);
            }
        }
        ::execv(args[0], args.data());
        const char msg[] = "exec failed\n";
        (void)!::write(STDERR_FILENO, msg, sizeof msg - 1);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    return Child(pid, pipeFds[0]);
}

Child::Child(Child&& o) noexcept
    : pid_(o.pid_), out_(o.out_), pending_(std::move(o.pending_)), reaped_(o.reaped_),
      status_(o.status_) {
    // The emptied source must neither kill the process nor close the pipe in its destructor.
    o.pid_ = -1;
    o.out_ = -1;
}

Child::~Child() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
}

std::optional<std::string> Child::readLine(int timeoutMs) {
    // One deadline covers the whole call, so output trickling in without a newline cannot extend
    // it.
    const long long deadline = nowMs() + timeoutMs;
    for (;;) {
        // Buffered text is searched before time or pipe are looked at, so a stored line is
        // returned even after the pipe has closed. From "a\nb" the call returns "a" and keeps "b".
        const size_t nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return line;
        }
        const long long left = deadline - nowMs();
        if (left <= 0 || out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        char buf[4096];
        const ssize_t got = ::read(out_, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ::close(out_);
            out_ = -1;
            return std::nullopt;
        }
        pending_.append(buf, static_cast<size_t>(got));
    }
}

void Child::kill() {
    if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
}

int Child::wait(int timeoutMs) {
    if (reaped_) return status_;
    const long long deadline = nowMs() + timeoutMs;
    for (;;) {
        int st = 0;
        // Polled before the deadline is tested, so a child that has already ended is reported even
        // with a timeout of 0.
        const pid_t r = ::waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            reaped_ = true;
            status_ = st;
            return st;
        }
        // An overdue child is killed, and the caller normally sees SIGKILL in the status.
        if (nowMs() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &st, 0);
            reaped_ = true;
            status_ = st;
            return st;
        }
        // Keep the pipe drained so a chatty child cannot block on a full pipe.
        if (out_ >= 0) {
            pollfd p{out_, POLLIN, 0};
            // The wait of up to 10 ms also paces the loop between checks of the child.
            if (::poll(&p, 1, 10) > 0) {
                char buf[4096];
                const ssize_t got = ::read(out_, buf, sizeof buf);
                if (got > 0) pending_.append(buf, static_cast<size_t>(got));
                else if (got == 0) { ::close(out_); out_ = -1; }
            }
        } else {
            ::usleep(10000);
        }
    }
}

std::string describeStatus(int status) {
    if (WIFEXITED(status)) return "exited " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "status " + std::to_string(status);
}

std::string readTextFile(const std::string& path) {
    // A file that cannot be opened yields an empty string.
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace hardening
