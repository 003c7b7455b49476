#pragma once

#include "engine/Routine.h"

#include <functional>
#include <string>

namespace kd {

class Collider;
class Engine;
class GameObject;
class Transform;
struct Collision;

// Base of every behaviour attached to a GameObject. Override the steps you need; the engine calls them
// in the order of the frame loop (see Engine::frame) and by the lifecycle rules:
// - awake() then onEnable() when the object is first active (at screen build, or later when shown);
// - start() once, just before the first update(), only while active and enabled;
// - onDisable() when the object is hidden (its routines stop) or the component is disabled
//   (its routines go on); onDestroy() when it is destroyed.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base steps do nothing, and say so: the engine stops calling a step the component does not have.
    virtual void update() { noUpdate_ = true; }
    virtual void lateUpdate() { noLateUpdate_ = true; }
    // After lateUpdate(), only on frames that are drawn: for what only the picture shows (a shadow
    // under its piece), so that a run that draws nothing does none of it.
    virtual void beforeDraw() { noBeforeDraw_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onMouseDown() {}
    virtual void onMouseDrag() {}
    virtual void onMouseUp() {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    // Disabling stops update/lateUpdate and calls onDisable(); running routines carry on.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine tied to this component; its first step runs now.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Calls `fn` after `delaySeconds` of game time, even while the object is hidden; destroying stops it.
    RoutineId invoke(std::function<void()> fn, float delaySeconds);
    void cancelInvokes();

    // Readable class name without namespace, for dumps and logs.
    std::string typeName() const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false; // onEnable has run without a matching onDisable
    bool started_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool noBeforeDraw_ = false;
};

} // namespace kd
