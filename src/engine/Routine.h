#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace kd {

class Component;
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
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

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
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once inside the awaiting one, which resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

private:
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

// One running routine (or delayed call) and what it waits for.
struct RoutineTask {
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::uint64_t id = 0;
    Routine::Handle root;
    std::coroutine_handle<> leaf;       // the innermost frame, the one to resume
    long wakeFrame = 0;                 // resume no earlier than this frame …
    double wakeTime = 0.0;              // … and not before this much game time
    std::function<void()> call;         // set for a delayed call instead of a coroutine
    bool survivesDeactivation = false;  // delayed calls keep running on a hidden object
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

// Runs the routines and delayed calls of every component, in the order they were started.
// Owned by the engine; `now` and `frame` are the engine's game time and frame number.
class Scheduler {
public:
    Scheduler(const double& gameTime, const long& frame) : time_(gameTime), frame_(frame) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the first step at once; the routine then belongs to `owner`.
    RoutineId start(Component* owner, Routine routine);
    // Calls `fn` once `delay` seconds of game time have passed.
    RoutineId invoke(Component* owner, std::function<void()> fn, float delay);

    void stop(RoutineId id);
    // Stops the routines of `owner`; delayed calls too when `includeCalls`.
    void stopAll(const Component* owner, bool includeCalls);
    // Stops only the delayed calls of `owner`.
    void stopCalls(const Component* owner);

    // Resumes everything that is due; one pass, in start order.
    void resumeDue();
    std::size_t runningCount() const;

    double now() const { return time_; }
    long frame() const { return frame_; }

private:
    void sweep();
    void destroyTask(RoutineTask& task);

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
    const double& time_;
    const long& frame_;
};

} // namespace kd
