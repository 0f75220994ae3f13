#pragma once
// Child processes for the hardening runs: started with fork and exec (so a run can prepare the
// child first, for example give it a mount namespace of its own), their standard output read
// line by line with a time limit, killed with SIGKILL, waited for.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hardening {

class Child {
public:
    // Runs argv[0] with `argv`; standard error goes to `stderrPath`. `prepare` runs in the child
    // before exec; a false return ends the child with status 125 and `prepare`'s message.
    static Child start(const std::vector<std::string>& argv, const std::string& stderrPath,
                       std::function<bool(std::string& why)> prepare = {});

    Child(Child&& o) noexcept;
    Child& operator=(Child&&) = delete;
    Child(const Child&) = delete;
    ~Child();   // a child still running is killed and reaped

    // The next line of standard output without its newline; empty when the child closed it or
    // the time ran out first.
    std::optional<std::string> readLine(int timeoutMs);
    void kill();                 // SIGKILL
    // The wait status (as waitpid gives it); kills the child after `timeoutMs`.
    int wait(int timeoutMs);

    pid_t pid() const { return pid_; }

private:
    Child(pid_t pid, int out) : pid_(pid), out_(out) {}
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    bool reaped_ = false;
    int status_ = 0;
};

// "exited 0", "killed by signal 9", ... for messages.
std::string describeStatus(int status);

std::string readTextFile(const std::string& path);

}  // namespace hardening
