#pragma once
// A real catcounter-services process for the online client's tests: started on 127.0.0.1 with a
// SQLite file of its own, on a port picked beforehand (so a test can start it late, after the
// game, on the address the game was given), with its access log kept for counting requests.
// Killed when the object goes and when the test process dies. Beside it, the frame loop both
// test files wait on the client with.
#include <sys/types.h>

#include <functional>
#include <string>

class OnlineGameServices;
namespace plat {
class HeadlessBackend;
}

namespace onlinetest {

// Runs frames, letting the online client's worker finish between them, until `done` holds
// (false after 300 frames).
bool framesUntil(OnlineGameServices& client, plat::HeadlessBackend& backend, const std::function<bool()>& done);

class ServicesProcess {
public:
    // Picks the port and the folder; the server is not started yet.
    explicit ServicesProcess(const std::string& name);
    ~ServicesProcess();
    ServicesProcess(const ServicesProcess&) = delete;
    ServicesProcess& operator=(const ServicesProcess&) = delete;

    void start();
    void stop();
    bool running() const { return pid_ > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    // How many requests with this method and path the server answered with a 2xx status.
    int answered(const std::string& method, const std::string& path) const;

private:
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace onlinetest
