#pragma once
// The HTTP face of the services: routes, JSON in and out, the checks every request passes
// (body size, token, rate limits, CORS), and the mapping of every failure to a status and a
// {"error", "message"} body. Secrets (tokens, link codes, saves) never reach a log line: the
// access log names the method, the path and the status only.
#include <functional>
#include <memory>

#include "RateLimiter.h"
#include "ServerOptions.h"
#include "Storage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace services {

inline constexpr size_t kMaxBodyBytes = 64 * 1024;
inline constexpr int64_t kLinkCodeSeconds = 600;
inline constexpr int64_t kMaxBoardLimit = 100;

class ServicesApi {
public:
    ServicesApi(Storage& storage, const ServerOptions& options);
    void install(httplib::Server& server);

private:
    using Work = std::function<void(const httplib::Request&, httplib::Response&, const Account*)>;
    enum class Auth { None, Required };
    // Runs one request's work with the common checks around it.
    void serve(const httplib::Request& req, httplib::Response& res, Auth auth, bool signup, const Work& work);
    std::string clientAddress(const httplib::Request& req) const;
    void allowOrigin(const httplib::Request& req, httplib::Response& res) const;

    Storage& storage_;
    ServerOptions options_;
    RateLimiter byAddress_;
    RateLimiter byAccount_;
    RateLimiter signups_;
};

}  // namespace services
