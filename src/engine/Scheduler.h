#pragma once

// The engine's own side of routines: what a started routine is and the scheduler that resumes it.
// Game code starts and stops routines through Component; the build fences this header off from it.

#include "engine/Routine.h"

#include "core/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kd {

class Component;

// One running routine (or delayed call) and what it waits for.
struct RoutineTask {
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::uint64_t id = 0;
    Routine::Handle root;
    std::coroutine_handle<> leaf;      // the innermost frame, the one to resume
    long wakeFrame = 0;                // resume no earlier than this frame …
    double wakeTime = 0.0;             // … and not before this much game time
    std::function<void()> call;        // set for a delayed call instead of a coroutine
    bool survivesDeactivation = false; // delayed calls keep running on a hidden object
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
