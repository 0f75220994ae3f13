#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

#include <exception>

namespace plat {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

void Sequence::await_suspend(Handle outer) noexcept {
    auto& p = h_.promise();
    p.task = outer.promise().task;
    p.continuation = outer;
    if (p.task) {
        p.task->leaf = h_;
        p.task->handOver = true;   // the scheduler's loop starts the inner sequence now
    }
}

void Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (!p.task) return;
    // A stopped sequence does not go on into the sequence that awaited this one.
    if (p.continuation && !p.task->stopped) {
        p.task->leaf = p.continuation;
        p.task->handOver = true;   // the awaiting sequence continues in the same step
        return;
    }
    p.task->done = true;
}

void Sequence::promise_type::unhandled_exception() {
    // A failing sequence ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        logError(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
        logError("timed sequence failed");
    }
    if (task) task->stopped = true;
}

namespace detail {

void suspendOn(std::coroutine_handle<Sequence::promise_type> h, WaitKind kind, double seconds,
               std::function<bool()> condition) {
    SequenceTask* t = h.promise().task;
    if (!t) return;
    t->leaf = h;
    t->wait = kind;
    t->issuedFrame = t->time ? t->time->frameCount() : 0;
    t->resumeAt = (t->time ? t->time->time() : 0.0) + seconds;
    t->condition = std::move(condition);
}

Scheduler::~Scheduler() { clear(); }

SequenceHandle Scheduler::start(Component& owner, Sequence seq, std::string name) {
    if (seq.empty()) return {};
    auto task = std::make_unique<SequenceTask>();
    task->id = ++lastId_;
    task->owner = owner.weak_from_this();
    task->ownerKey = &owner;
    task->name = std::move(name);
    task->root = seq.release();
    task->leaf = task->root;
    task->time = &time_;
    task->root.promise().task = task.get();
    SequenceTask& t = *task;
    tasks_.push_back(std::move(task));
    run(t);   // the first step runs inside the start call
    return SequenceHandle{t.id};
}

void Scheduler::run(SequenceTask& t) {
    t.wait = WaitKind::None;
    ++t.executing;
    // One step: the leaf runs until it waits or ends; when it hands over to an inner sequence
    // (or, ending, back to the one that awaited it), the next leaf runs on in the same step.
    do {
        t.handOver = false;
        t.leaf.resume();
    } while (t.handOver);
    --t.executing;
}

bool Scheduler::due(const SequenceTask& t) const {
    if (t.done || t.stopped || t.executing) return false;
    switch (t.wait) {
        case WaitKind::Frame: return time_.frameCount() > t.issuedFrame;
        case WaitKind::Seconds:
            // A tiny tolerance absorbs the rounding of summed frame durations.
            return time_.frameCount() > t.issuedFrame && time_.time() + 1e-6 >= t.resumeAt;
        case WaitKind::Until: return time_.frameCount() > t.issuedFrame && (!t.condition || t.condition());
        case WaitKind::None: return false;
    }
    return false;
}

void Scheduler::resumeDue() {
    // Sequences started during this pass wait for the next frame's pass: they are appended
    // after the first `n`. Nothing is removed before the pass ends (reap waits for it), so the
    // first `n` stay where they are, in the order they were started.
    ++passing_;
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceTask* t = tasks_[i].get();
        if (t->owner.expired()) { t->stopped = true; continue; }
        if (due(*t)) run(*t);
    }
    --passing_;
    reap();
}

void Scheduler::reap() {
    if (passing_ > 0) return;   // the pass in progress reaps when it ends
    // Destroying a frame runs destructors that may stop or start sequences; loop until stable.
    for (;;) {
        std::unique_ptr<SequenceTask> victim;
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
            SequenceTask& t = **it;
            if (t.executing) continue;
            if (t.done || t.stopped || t.owner.expired()) {
                victim = std::move(*it);
                tasks_.erase(it);
                break;
            }
        }
        if (!victim) return;
        if (victim->root) victim->root.destroy();
    }
}

void Scheduler::clear() {
    while (!tasks_.empty()) {
        auto t = std::move(tasks_.back());
        tasks_.pop_back();
        if (t->root) t->root.destroy();
    }
}

SequenceTask* Scheduler::find(uint64_t id) const {
    for (const auto& t : tasks_)
        if (t->id == id) return t.get();
    return nullptr;
}

void Scheduler::stop(SequenceHandle h) {
    if (auto* t = find(h.id)) t->stopped = true;
}

void Scheduler::stopNamed(const Component* owner, std::string_view name) {
    for (auto& t : tasks_)
        if (t->ownerKey == owner && t->name == name) t->stopped = true;
}

void Scheduler::stopOwner(const Component* owner) {
    for (auto& t : tasks_)
        if (t->ownerKey == owner) t->stopped = true;
}

bool Scheduler::running(SequenceHandle h) const {
    const auto* t = find(h.id);
    return t && !t->done && !t->stopped;
}

size_t Scheduler::countOwner(const Component* owner) const {
    size_t n = 0;
    for (const auto& t : tasks_) n += (t->ownerKey == owner && !t->done && !t->stopped);
    return n;
}

size_t Scheduler::count() const {
    size_t n = 0;
    for (const auto& t : tasks_) n += (!t->done && !t->stopped);
    return n;
}

}  // namespace detail
}  // namespace plat
