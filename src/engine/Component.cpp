/*
 * Passes a component's requests on to the engine, reached through gameObject_, which must be set
 * first. Routines and delayed calls go to the scheduler with `this` as their owner.
 * stopAllRoutines() and cancelInvokes() name that owner again, while stopRoutine() needs only the
 * id.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Scheduler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kd {

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return gameObject_->engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // enabled_ already holds the new state when the engine is told; after destruction only the
    // flag changes.
    if (!destroyed_) engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && gameObject_->activeInHierarchy(); }

RoutineId Component::startRoutine(Routine routine) { return engine().scheduler().start(this, std::move(routine)); }

void Component::stopRoutine(RoutineId id) { engine().scheduler().stop(id); }

void Component::stopAllRoutines() { engine().scheduler().stopAll(this, false); }

RoutineId Component::invoke(std::function<void()> fn, float delaySeconds) {
    return engine().scheduler().invoke(this, std::move(fn), delaySeconds);
}

void Component::cancelInvokes() {
    // Delayed calls are the only tasks that survive deactivation; stop those and leave routines alone.
    engine().scheduler().stopCalls(this);
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free must release it; on failure
    // the mangled name stands in.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts after the last "::", so kd::Camera gives Camera.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

} // namespace kd
