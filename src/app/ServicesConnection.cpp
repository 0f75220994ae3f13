/*
 * Turns a request into one HTTP call on a client kept for the object's lifetime, and copies what
 * the callers read from the answer into a ServicesReply. With keep-alive on, successive sends can
 * reuse the connection.
 */
#include "app/ServicesConnection.h"

#include <httplib.h>


ServicesConnection::ServicesConnection(const std::string& baseUrl) {
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    client_ = std::make_unique<httplib::Client>(base);
    client_->set_connection_timeout(kConnectSeconds, 0);
    client_->set_read_timeout(kReadSeconds, 0);
    client_->set_write_timeout(kReadSeconds, 0);
    client_->set_keep_alive(true);
}

// Defined here because the header only forward-declares httplib::Client, and unique_ptr needs the
// whole type to delete it.
ServicesConnection::~ServicesConnection() = default;

ServicesReply ServicesConnection::send(const Request& r) {
    httplib::Headers headers;
    if (!r.token.empty()) headers.emplace("Authorization", "Bearer " + r.token);
    if (!r.ifMatch.empty()) headers.emplace("If-Match", r.ifMatch);
    const std::string method = r.method;
    // Starts as a failure, so a method other than the four below gives an unanswered reply.
    httplib::Result res(nullptr, httplib::Error::Unknown);
    if (method == "GET") res = client_->Get(r.path, headers);
    else if (method == "POST") res = client_->Post(r.path, headers, r.body, r.contentType);
    else if (method == "PUT") res = client_->Put(r.path, headers, r.body, r.contentType);
    else if (method == "DELETE") res = client_->Delete(r.path, headers);
    ServicesReply reply;
    if (!res) return reply;
    reply.status = res->status;
    reply.body = res->body;
    reply.contentType = res->get_header_value("Content-Type");
    reply.etag = res->get_header_value("ETag");
    // The quotes go, so "12" becomes plain 12, which generation() can read as digits.
    if (reply.etag.size() >= 2 && reply.etag.front() == '"' && reply.etag.back() == '"')
        reply.etag = reply.etag.substr(1, reply.etag.size() - 2);
    reply.retryAfter = res->get_header_value("Retry-After");
    if (reply.contentType.find("json") != std::string::npos) reply.json = plat::Json::parse(reply.body);
    return reply;
}
