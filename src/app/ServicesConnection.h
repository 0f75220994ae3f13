#pragma once
// One blocking request to the services server at a time, for the online client's worker thread:
// the method, the path, the account's token as a bearer credential, a body; back come the
// status (0 when no answer came: refused, timed out, unreachable), the body and the headers the
// client reads. Short timeouts: a request that hangs answers failure and is tried again later.
// The token travels only in the Authorization header and never reaches a log line.
#include "app/ServicesProtocol.h"

#include <memory>
#include <optional>
#include <string>

namespace httplib { class Client; }

class ServicesConnection {
public:
    // `baseUrl`: "http://host:port" (a trailing '/' is fine).
    explicit ServicesConnection(const std::string& baseUrl);
    ~ServicesConnection();
    ServicesConnection(const ServicesConnection&) = delete;
    ServicesConnection& operator=(const ServicesConnection&) = delete;

    struct Request {
        const char* method = "GET";
        std::string path;                  // "/v1/me"; the caller encodes its parts
        std::string token;                 // empty: no Authorization header
        std::string body;
        std::string contentType = "application/json";
        std::string ifMatch;               // empty: none
    };
    ServicesReply send(const Request& request);

    static constexpr int kConnectSeconds = 3;
    static constexpr int kReadSeconds = 8;

private:
    std::unique_ptr<httplib::Client> client_;
};
