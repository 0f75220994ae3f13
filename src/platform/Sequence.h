#pragma once
// Timed sequences as C++20 coroutines.
//
//   plat::Sequence MyComponent::blink(int times) {
//       for (int i = 0; i < times; ++i) {
//           co_await plat::wait(0.5f);          // resumes on the first frame with time >= now + 0.5
//           co_await plat::nextFrame();         // exactly one frame later
//           co_await plat::until([&] { return ready; });   // at once if already true
//       }
//   }
//   handle = startSequence(blink(3), "blink");   // first step runs inside this call
//
// A Sequence may also co_await another Sequence: the inner one runs as part of the outer
// (same owner, same name) and the outer continues when it ends.
// Coroutine parameters are copied into the frame; do not pass references to locals that
// die before the sequence ends, and do not make lambdas with captures into coroutines.
#include "platform/Portability.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace plat {

namespace detail { struct SequenceTask; }

// Identifies one started sequence. Default-constructed: refers to nothing.
struct SequenceHandle {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class Sequence {
public:
    struct promise_type {
        detail::SequenceTask* task = nullptr;
        std::coroutine_handle<> continuation;   // the awaiting outer sequence, if any

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a Sequence runs it inside the awaiting one. Control passes between the two
    // through the scheduler's loop (the awaiting one suspends, the loop resumes the next), not
    // by returning a handle to resume: that symmetric transfer needs tail calls, which
    // WebAssembly builds do not have, and the loop also keeps deep nesting off the stack.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    void await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(h_, {}); }
    bool empty() const { return !h_; }

private:
    Handle h_{};
};

namespace detail {
enum class WaitKind { None, Seconds, Frame, Until };
// Sets the wait state of the task running `h`; defined in Sequence.cpp.
void suspendOn(std::coroutine_handle<Sequence::promise_type> h, WaitKind kind, double seconds,
               std::function<bool()> condition);
}  // namespace detail

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
        detail::suspendOn(h, detail::WaitKind::Seconds, seconds, {});
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
        detail::suspendOn(h, detail::WaitKind::Frame, 0, {});
    }
    void await_resume() const noexcept {}
};

// The condition is kept by value and must be trivially copyable and destructible (capture
// `this` or plain values, never handles or strings): g++ 12 can destroy the temporaries of a
// co_await expression twice, which is harmless only for trivial objects. The scheduler keeps
// its own copy while the sequence waits.
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "plat::until: capture only `this` or plain values in the condition");
    F condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
        detail::suspendOn(h, detail::WaitKind::Until, 0, std::function<bool()>(condition));
    }
    void await_resume() const noexcept {}
};

// Resume on the first frame whose time is at least now + s (never the same frame).
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
// Resume in the next frame.
inline NextFrame nextFrame() { return {}; }
// Continue at once if the condition holds, else check once a frame.
template <class F>
WaitUntil<F> until(F condition) { return WaitUntil<F>{condition}; }

}  // namespace plat
