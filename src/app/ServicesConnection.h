#pragma once
// One blocking request to the services server at a time, for the online client's worker thread:
// the method, the path, the account's token as a bearer credential, a body; back come the
// status (0 when no answer came: refused, timed out, unreachable), the body and the headers the
// client reads. Short timeouts: a request that hangs answers failure and is tried again later.
// The token travels only in the Authorization header and never reaches a log line.
#include "platform/Json.h"

#include <memory>
#include <optional>
#include <string>

namespace httplib { class Client; }

struct ServicesReply {
    int status = 0;            // HTTP status; 0: no answer
    std::string body;
    std::string contentType;
    std::string etag;          // without quotes
    std::string retryAfter;    // seconds, as sent
    std::optional<plat::Json> json;   // the body, when it is a JSON document

    bool answered() const { return status != 0; }
    bool ok() const { return status >= 200 && status < 300; }
    // The server's error code ("bad_name"), or "".
    std::string error() const;
    // An integer field of the JSON body, or `fallback`.
    int64_t integer(const std::string& key, int64_t fallback = 0) const;
    std::string text(const std::string& key) const;
};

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

    // Percent-encodes one path segment or query value.
    static std::string encode(const std::string& part);

    static constexpr int kConnectSeconds = 3;
    static constexpr int kReadSeconds = 8;

private:
    std::unique_ptr<httplib::Client> client_;
};
