#pragma once

#include "core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kd {

class Scheduler;
struct RoutineTask;

// A timed sequence written as a C++20 coroutine:
//
//   Routine blink() {
//       co_await waitSeconds(0.5f);   // game time: frozen while the time scale is 0
//       co_await nextFrame();
//       co_await fadeOut();           // runs another routine to its end
//   }
//
// A Routine does nothing until it is started with Component::startRoutine or awaited by another routine.
class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

    private:
        friend class Routine;
        friend class Scheduler;
        friend struct NextFrame;
        friend struct WaitSeconds;

        RoutineTask* task = nullptr;          // the started routine this frame runs in
        std::coroutine_handle<> continuation; // the routine awaiting this one, resumed when it ends
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it at once inside the awaiting one, which resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

private:
    friend class Scheduler;

    explicit Routine(Handle h) : handle_(h) {}
    Handle release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

// Resume on the first frame at which `seconds` of game time have passed (never the same frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(float seconds) { return {seconds}; }

// Identifies a started routine so that it can be stopped; stale ids are ignored.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

} // namespace kd
