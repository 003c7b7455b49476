/*
 * Passes control between nested coroutines and records in their shared RoutineTask which frame is
 * innermost and when it may wake. Awaiting a child moves leaf down to it, its end moves leaf back
 * to the awaiter, and the two waits set the wake values.
 */
#include "engine/Routine.h"

#include "engine/Scheduler.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace kd {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Emptying other keeps its destructor from destroying the same frame.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // Routines are game logic on the main thread; an escaping exception is a bug, not a condition to survive.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "routine: uncaught exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "routine: uncaught exception\n");
    }
    std::abort();
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    if (promise.continuation) {
        if (promise.task) promise.task->leaf = promise.continuation;
        return promise.continuation;
    }
    // With no awaiter left, the noop handle returns control to whoever resumed the chain.
    if (promise.task) promise.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    auto& promise = child.promise();
    // Set before the child runs, because its waits dereference task unchecked.
    promise.task = parent.promise().task;
    promise.continuation = parent;
    if (promise.task) promise.task->leaf = child;
    return child;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineTask* task = h.promise().task;
    task->leaf = h;
    task->wakeFrame = task->scheduler->frame() + 1;
    // Overwrites the time an earlier waitSeconds left in the task.
    task->wakeTime = 0.0;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineTask* task = h.promise().task;
    task->leaf = h;
    // Even waitSeconds(0) in frame 10 gives 11.
    task->wakeFrame = task->scheduler->frame() + 1;
    task->wakeTime = task->scheduler->now() + static_cast<double>(seconds);
}

} // namespace kd
