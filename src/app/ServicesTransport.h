#pragma once
// How a client of the services server has its requests carried when nothing may wait for them:
// `send` returns at once and `done` runs later on the main thread, between frames, with the
// reply (status 0 when none came: refused, timed out, unreachable). The page's fetch is one
// (FetchTransport); a test may hand in another. The token travels only in the Authorization
// header and never reaches a log line.
#include "app/ServicesProtocol.h"

#include <functional>
#include <string>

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
    virtual ~ServicesTransport() = default;
    virtual void send(ServicesRequest request, std::function<void(ServicesReply)> done) = 0;
};
