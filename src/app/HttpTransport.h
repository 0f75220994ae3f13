#pragma once
// The desktop's way to the services server: the requests go out one after another on a worker
// thread of its own (ServicesConnection, blocking, with short timeouts), so no frame ever waits
// on the network; each answer is posted to the world's events and handled between frames.
#include "app/ServicesTransport.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class ServicesConnection;

class HttpTransport : public ServicesTransport {
public:
    HttpTransport(plat::World& world, const std::string& baseUrl);
    ~HttpTransport() override;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void send(ServicesRequest request, std::function<void(ServicesReply)> done) override;
    void runAnswered() override;
    bool waitForAnswer(Clock::time_point deadline) override;
    void closeGate() override;

private:
    struct Sent {
        ServicesRequest request;
        std::function<void(ServicesReply)> done;
    };
    struct Answer {
        std::function<void(ServicesReply)> done;
        ServicesReply reply;
    };
    // What the worker and the main thread share; the world's events hold it weakly, so an event
    // that runs after the transport is gone finds nothing.
    struct Mailbox {
        std::mutex m;
        std::condition_variable wake;       // the worker: a request, or the end
        std::condition_variable answered;   // the main thread: an answer came in
        std::deque<Sent> requests;
        std::deque<Answer> answers;
        bool sending = false;
        bool stop = false;
        bool gateOpen = true;
        void runAnswered();
    };

    void run();

    plat::World& world_;
    std::unique_ptr<ServicesConnection> connection_;   // worker only
    std::shared_ptr<Mailbox> mail_;
    std::thread worker_;
};
