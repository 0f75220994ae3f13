/*
 * Passes requests to the page's script and routes the answers back to their callbacks. A request's
 * callback is filed under a fresh number in a table shared by the transports; the page returns
 * that number through cc_fetch_done, which rebuilds a ServicesReply from raw memory and hands it
 * on. The callback then travels through the world's event queue, so it runs later than the page's
 * own call.
 */
#include "app/FetchTransport.h"

#include "platform/World.h"

#include <emscripten.h>

#include <cstdlib>

namespace {
// The page sends it (Module.cc.request) and calls cc_fetch_done when the answer is in.
EM_JS(void, cc_js_request, (int id, const char* method, const char* url, const char* token, const uint8_t* body,
                            int bodySize, const char* contentType, const char* ifMatch, int keepalive, int timeoutMs), {
    Module.cc.request(id, UTF8ToString(method), UTF8ToString(url), UTF8ToString(token), HEAPU8.slice(body, body + bodySize),
                      UTF8ToString(contentType), UTF8ToString(ifMatch), keepalive !== 0, timeoutMs);
});
}  // namespace

std::map<int, FetchTransport::Waiting> FetchTransport::waiting_;
int FetchTransport::nextId_ = 1;

FetchTransport::FetchTransport(plat::World& world, std::string baseUrl) : world_(world), base_(std::move(baseUrl)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

FetchTransport::~FetchTransport() {
    // Answers still on their way find nobody to tell.
    for (auto it = waiting_.begin(); it != waiting_.end();) it = it->second.owner == this ? waiting_.erase(it) : std::next(it);
}

void FetchTransport::send(ServicesRequest r, std::function<void(ServicesReply)> done) {
    const int id = nextId_++;
    // Filed before the page is asked, so the answer finds its entry however soon it comes.
    waiting_[id] = {this, std::move(done)};
    const std::string url = base_ + r.path;
    // The glue copies the strings and the body out of the heap during this call, so r and url may
    // go when send returns.
    cc_js_request(id, r.method, url.c_str(), r.token.c_str(), reinterpret_cast<const uint8_t*>(r.body.data()),
                  static_cast<int>(r.body.size()), r.contentType.c_str(), r.ifMatch.c_str(), r.outlivesPage ? 1 : 0, kTimeoutMs);
}

void FetchTransport::answered(int id, ServicesReply reply) {
    auto it = waiting_.find(id);
    // An unknown number means that the owner is gone or the request was answered before.
    if (it == waiting_.end()) return;
    FetchTransport* owner = it->second.owner;
    auto done = std::move(it->second.done);
    waiting_.erase(it);
    // A quoted tag "7" becomes 7, while W/"7" starts with W and stays as it is.
    if (reply.etag.size() >= 2 && reply.etag.front() == '"' && reply.etag.back() == '"')
        reply.etag = reply.etag.substr(1, reply.etag.size() - 2);
    if (reply.contentType.find("json") != std::string::npos) reply.json = plat::Json::parse(reply.body);
    // Handled between frames, as every other answer of the world's services.
    owner->world_.events().post([done = std::move(done), reply = std::move(reply)]() mutable { done(std::move(reply)); });
}

extern "C" {
// headers: "Content-Type\nETag\nRetry-After" as the answer had them.
EMSCRIPTEN_KEEPALIVE void cc_fetch_done(int id, int status, const uint8_t* body, int bodySize, const char* headers) {
    ServicesReply reply;
    reply.status = status;
    if (body && bodySize > 0) reply.body.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(bodySize));
    std::string h = headers ? headers : "";
    std::string* fields[] = {&reply.contentType, &reply.etag, &reply.retryAfter};
    size_t start = 0;
    // Fewer lines than fields leave the later ones empty: text/plain alone fills contentType and
    // ends the loop.
    for (std::string* f : fields) {
        const size_t end = h.find('\n', start);
        *f = h.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    FetchTransport::answered(id, std::move(reply));
}
}
