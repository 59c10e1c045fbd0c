// Routines: C++20 coroutines that a component runs across frames. A routine waits with
//   co_await NextFrame();  co_await WaitForSeconds(s);  co_await WaitForSecondsRealtime(s);
//   co_await otherRoutine;  (runs the other one to its end)
#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/coroutine_compat.h"

namespace engine {

using RoutineId = uint64_t;

namespace detail {
struct RoutineEntry;
struct WaitState {
    enum Kind { None, Frame, Scaled, Realtime } kind = None;
    double until = 0.0;
};
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineEntry* entry = nullptr;
        co::coroutine_handle<promise_type> parent;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the awaiting one until it ends. The scheduler switches
    // between the two (no symmetric transfer: the web toolchain cannot make the tail calls it needs).
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle awaiting) noexcept;
    void await_resume() noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};

}  // namespace engine
