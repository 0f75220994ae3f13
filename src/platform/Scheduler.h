#pragma once
// Internal: the running timed sequences of a World. Game code uses Component::startSequence.
#include "platform/Sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Component;
class Time;

namespace detail {

struct SequenceTask {
    uint64_t id = 0;
    std::weak_ptr<Component> owner;
    const Component* ownerKey = nullptr;     // identity for stop-by-owner, never dereferenced
    std::string name;
    Sequence::Handle root{};
    std::coroutine_handle<> leaf{};          // innermost running coroutine
    bool handOver = false;                   // leaf changed to one that runs now (see run())
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;                     // Seconds: world time to reach
    int64_t issuedFrame = 0;                 // frame in which the wait began
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
    int executing = 0;                       // >0 while its code is on the stack
    const Time* time = nullptr;
};

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    SequenceHandle start(Component& owner, Sequence seq, std::string name);
    void stop(SequenceHandle h);
    void stopNamed(const Component* owner, std::string_view name);
    void stopOwner(const Component* owner);
    bool running(SequenceHandle h) const;
    size_t countOwner(const Component* owner) const;
    size_t count() const;

    // Phase 4 of the frame: resume whatever is due.
    void resumeDue();
    // Drops finished and stopped sequences that are not executing, and those whose owner is gone.
    void reap();
    // Ends every sequence now (World teardown).
    void clear();

private:
    void run(SequenceTask& t);
    bool due(const SequenceTask& t) const;
    SequenceTask* find(uint64_t id) const;
    const Time& time_;
    std::vector<std::unique_ptr<SequenceTask>> tasks_;
    uint64_t lastId_ = 0;
    int passing_ = 0;   // >0 while resumeDue walks the tasks
};

}  // namespace detail
}  // namespace plat
