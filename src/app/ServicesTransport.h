#pragma once
// How the online client has its requests carried when nothing may wait for them: `send` returns
// at once and `done` runs later on the main thread, between frames, with the reply (status 0
// when none came: refused, timed out, unreachable). The desktop's is HttpTransport (a worker
// thread), the page's FetchTransport (the page's fetch); a test may hand in another. The token
// travels only in the Authorization header and never reaches a log line.
#include "app/ServicesProtocol.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace plat { class World; }

struct ServicesRequest {
    const char* method = "GET";
    std::string path;                  // "/v1/me"; the caller encodes its parts
    std::string token;                 // empty: no Authorization header
    std::string body;
    std::string contentType = "application/json";
    std::string ifMatch;               // empty: none
    // The request may outlive the page (the last cloud save as the tab goes away).
    bool outlivesPage = false;
};

class ServicesTransport {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~ServicesTransport() = default;
    virtual void send(ServicesRequest request, std::function<void(ServicesReply)> done) = 0;

    // For the end of the game, when no frame is left to hand the answers over: runs the answers
    // that came in and wait for the world's next drain. Nothing by default.
    virtual void runAnswered() {}
    // Waits, at most until `deadline`, for an answer to come in; false when none came (or none can
    // be waited for here: the page never blocks).
    virtual bool waitForAnswer(Clock::time_point /*deadline*/) { return false; }
    // From then on nothing more is posted to the world (its event queue is about to go).
    virtual void closeGate() {}
};

// This build's way to the services server at `baseUrl` ("http://host:port").
std::unique_ptr<ServicesTransport> makeServicesTransport(plat::World& world, const std::string& baseUrl);
