#pragma once
// What the services tests run on: real server processes (the built binary, each on a free port
// it picks itself) and a real PostgreSQL that the test starts in a folder of its own and that
// goes away with the test, even when the test dies. No mock of HTTP or of a database anywhere.
#include <httplib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace svtest {

// A PostgreSQL cluster in a temporary folder, listening on 127.0.0.1 only. PostgreSQL refuses
// to run as root: under root, the cluster is made and run as the user nobody, in a folder that
// user owns. A watchdog process stops it and removes the folder when this process ends, however
// it ends.
class Postgres {
public:
    Postgres();
    ~Postgres();
    Postgres(const Postgres&) = delete;
    Postgres& operator=(const Postgres&) = delete;

    // A fresh, empty database of the cluster, as a connection URL.
    std::string newDatabase();
    void stop();    // fast shutdown: open connections are cut
    void start();   // again, on the same port
    int port() const { return port_; }
    // The postmaster's process id (its backends are its children), -1 when it is not running.
    pid_t postmasterPid() const;

private:
    void run(const std::vector<std::string>& args, bool check = true) const;
    std::filesystem::path bin_;
    std::filesystem::path dir_;
    int port_ = 0;
    pid_t watchdog_ = -1;
    int watchdogPipe_ = -1;
    int databases_ = 0;
};

// One catcounter-services process; killed (SIGKILL) when this object goes, and when the thread
// that started it ends (so start it on the test's own thread).
class Server {
public:
    // Starts the process and, unless told not to, waits until it listens.
    explicit Server(const std::string& database, std::vector<std::string> extraArgs = {}, bool wait = true);
    void waitUntilListening();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return port_; }
    httplib::Client client() const;
    // SIGTERM and the exit status (-1 when it did not stop in time and was killed).
    int terminate();
    void kill();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int output_ = -1;   // the server's standard output, until it has said where it listens
};

// Default rate limits high enough for the tests' own bursts from 127.0.0.1.
std::vector<std::string> generousLimits();

// A new account: its token and id.
struct Player {
    std::string token;
    int64_t account = 0;
};
Player signUp(httplib::Client& c);
httplib::Headers auth(const std::string& token);

// A save archive as the game exports it, with the given gold and best run.
std::string saveArchive(int gold, int bestCan, int befriendedCats = 0);

// A folder of its own under the tests' temporary folder.
std::filesystem::path tempFolder(const std::string& name);

// Waits for a condition, with a deadline.
bool eventually(const std::function<bool()>& f, std::chrono::milliseconds within);

// The bytes of a base64 text (the cloud save's archive in a JSON answer).
std::string decodeBase64(const std::string& b64);

}  // namespace svtest
