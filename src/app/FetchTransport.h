#pragma once
// The page's way to the services server: every request goes to the page's glue (web/app.js),
// which sends it with fetch to the page's own origin and hands the answer back through
// cc_fetch_done; the answer is posted to the world's events, so it is handled between frames
// and no frame ever waits on the network.
#include "app/ServicesTransport.h"

#include <map>
#include <memory>

namespace plat { class World; }

class FetchTransport : public ServicesTransport {
public:
    // `baseUrl`: the page's origin ("http://127.0.0.1:8080"); the paths are added to it.
    FetchTransport(plat::World& world, std::string baseUrl);
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    void send(ServicesRequest request, std::function<void(ServicesReply)> done) override;

    // From the page: request `id` was answered (status 0: not at all).
    static void answered(int id, ServicesReply reply);

    static constexpr int kTimeoutMs = 8000;

private:
    struct Waiting {
        FetchTransport* owner;
        std::function<void(ServicesReply)> done;
    };
    plat::World& world_;
    std::string base_;
    // The requests in flight of every transport, by the id the page hands back.
    static std::map<int, Waiting> waiting_;
    static int nextId_;
};
