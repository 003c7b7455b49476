/*
 * Runs coroutines and delayed calls from one list kept in start order. A coroutine takes its first
 * step inside start; later steps, and delayed calls, come from resumeDue once wake frame and wake
 * time are both reached. Stopping only marks a task, and sweep frees the marked and finished ones.
 * The depth counter holds sweep back while a step runs, so that step may start or stop tasks while
 * the list is being walked.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace kd {

Scheduler::~Scheduler() {
    for (auto& task : tasks_) destroyTask(*task);
}

RoutineId Scheduler::start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    task->id = nextId_++;
    task->root = routine.release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));

    // The first step runs now, inside the caller's frame step.
    ++depth_;
    raw->running = true;
    raw->leaf.resume();
    raw->running = false;
    --depth_;
    // Copied before the sweep, which frees the task if it finished or was stopped during this
    // first step.
    const RoutineId id{raw->id};
    if (depth_ == 0) sweep();
    return id;
}

RoutineId Scheduler::invoke(Component* owner, std::function<void()> fn, float delay) {
    auto task = std::make_unique<RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    task->id = nextId_++;
    task->call = std::move(fn);
    task->survivesDeactivation = true;
    // Both limits must be met: with delay 0.5 in frame 10 at time 2.0, the call waits for frame 11
    // and time 2.5. A delay of 0 still waits for the next frame.
    task->wakeFrame = frame_ + 1;
    task->wakeTime = time_ + static_cast<double>(delay);
    const RoutineId id{task->id};
    tasks_.push_back(std::move(task));
    return id;
}

void Scheduler::stop(RoutineId id) {
    for (auto& task : tasks_)
        if (task->id == id.value) task->stopped = true;
    if (depth_ == 0) sweep();
}

void Scheduler::stopAll(const Component* owner, bool includeCalls) {
    for (auto& task : tasks_)
        if (task->owner == owner && (includeCalls || !task->survivesDeactivation)) task->stopped = true;
    if (depth_ == 0) sweep();
}

void Scheduler::stopCalls(const Component* owner) {
    for (auto& task : tasks_)
        if (task->owner == owner && task->survivesDeactivation) task->stopped = true;
    if (depth_ == 0) sweep();
}

void Scheduler::resumeDue() {
    ++depth_;
    // Tasks started during this pass wait at least until the next frame, so the count is fixed up front.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask* task = tasks_[i].get();
        if (task->finished || task->stopped) continue;
        if (frame_ < task->wakeFrame || time_ < task->wakeTime) continue;
        task->running = true;
        if (task->call) {
            task->finished = true;
            auto fn = std::move(task->call);
            fn();
        } else {
            task->leaf.resume();
        }
        task->running = false;
    }
    --depth_;
    if (depth_ == 0) sweep();
}

std::size_t Scheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished && !t->stopped; }));
}

void Scheduler::destroyTask(RoutineTask& task) {
    // Destroying the root frame destroys the routines it awaits: they live in its frame.
    if (task.root) task.root.destroy();
    task.root = {};
    task.leaf = {};
}

void Scheduler::sweep() {
    std::vector<std::unique_ptr<RoutineTask>> dead;
    // A running task stays even when stopped, since destroying a coroutine that is not suspended
    // is undefined; a later sweep takes it. The stable partition keeps the survivors in start
    // order.
    auto it = std::stable_partition(tasks_.begin(), tasks_.end(),
                                    [](const auto& t) { return !(t->finished || t->stopped) || t->running; });
    for (auto d = it; d != tasks_.end(); ++d) dead.push_back(std::move(*d));
    tasks_.erase(it, tasks_.end());
    // The dead have left tasks_ before their frames go, so a destructor that calls back into the
    // scheduler finds a consistent list.
    for (auto& task : dead) destroyTask(*task);
}

} // namespace kd
