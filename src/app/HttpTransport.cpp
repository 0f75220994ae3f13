/*
 * Sends requests from one worker thread and brings the replies back to the main thread. Requests
 * and answers pass through a mailbox whose mutex guards its queues and flags; the worker takes
 * requests in order, and the answers are delivered by a posted event or by a direct runAnswered.
 */
#include "app/HttpTransport.h"

#include "app/ServicesConnection.h"
#include "platform/World.h"

std::unique_ptr<ServicesTransport> makeServicesTransport(plat::World& world, const std::string& baseUrl) {
    return std::make_unique<HttpTransport>(world, baseUrl);
}

HttpTransport::HttpTransport(plat::World& world, const std::string& baseUrl)
    : world_(world), connection_(std::make_unique<ServicesConnection>(baseUrl)), mail_(std::make_shared<Mailbox>()) {
    worker_ = std::thread([this] { run(); });
}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard<std::mutex> lock(mail_->m);
        mail_->stop = true;
    }
    mail_->wake.notify_all();
    // A request being sent is finished first, so this can take as long as that call. Requests
    // still queued are dropped without a callback.
    if (worker_.joinable()) worker_.join();
}

void HttpTransport::send(ServicesRequest request, std::function<void(ServicesReply)> done) {
    {
        std::lock_guard<std::mutex> lock(mail_->m);
        mail_->requests.push_back({std::move(request), std::move(done)});
    }
    mail_->wake.notify_all();
}

void HttpTransport::run() {
    std::unique_lock<std::mutex> lock(mail_->m);
    for (;;) {
        mail_->wake.wait(lock, [this] { return mail_->stop || !mail_->requests.empty(); });
        if (mail_->stop) return;
        Sent sent = std::move(mail_->requests.front());
        mail_->requests.pop_front();
        mail_->sending = true;
        // Unlocked during the blocking call, so that send on the main thread does not wait for the
        // network.
        lock.unlock();
        ServicesReply reply = connection_->send(sent.request);
        lock.lock();
        mail_->sending = false;
        mail_->answers.push_back({std::move(sent.done), std::move(reply)});
        // With the gate closed the answer stays in the mailbox for a direct runAnswered.
        if (mail_->gateOpen) {
            std::weak_ptr<Mailbox> mail = mail_;
            world_.events().post([mail] {
                if (auto m = mail.lock()) m->runAnswered();
            });
        }
        mail_->answered.notify_all();
    }
}

void HttpTransport::Mailbox::runAnswered() {
    std::deque<Answer> ready;
    {
        std::lock_guard<std::mutex> lock(m);
        // Swapped out under the lock and called without it, so a callback may itself call send.
        ready.swap(answers);
    }
    for (auto& a : ready)
        if (a.done) a.done(std::move(a.reply));
}

void HttpTransport::runAnswered() { mail_->runAnswered(); }

bool HttpTransport::waitForAnswer(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mail_->m);
    const bool inFlight = mail_->sending || !mail_->requests.empty();
    // With nothing answered, queued or being sent, waiting could bring nothing.
    if (mail_->answers.empty() && !inFlight) return false;
    return mail_->answered.wait_until(lock, deadline, [this] { return !mail_->answers.empty(); });
}

void HttpTransport::closeGate() {
    std::lock_guard<std::mutex> lock(mail_->m);
    mail_->gateOpen = false;
}
