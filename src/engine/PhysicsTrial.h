#pragma once

#include "core/Types.h"

#include <cstdint>
#include <memory>

namespace kd {

class GameObject;
class PhysicsWorld;

// A second physics world for trying a move out: a copy of the live world's enabled bodies (shapes,
// materials, mass, damping, where they stand and how they move) taken when it is made. Nothing done to a
// trial reaches the live world, and the live world goes on stepping meanwhile; game rules that act between
// steps (a ball's own friction) are the caller's to apply through velocity() and setVelocity().
//
//   PhysicsTrial trial(engine.physics());
//   for each try: trial.reset(); trial.applyImpulse(disc, f); step … ; read position() and entered()
class PhysicsTrial {
public:
    explicit PhysicsTrial(const PhysicsWorld& live);
    ~PhysicsTrial();
    PhysicsTrial(const PhysicsTrial&) = delete;
    PhysicsTrial& operator=(const PhysicsTrial&) = delete;

    // Back to the moment of the copy: a fresh world built from it, and no trigger entered.
    void reset();
    // One step of `dt` seconds (as the live world's fixed step).
    void step(float dt);

    // What the trial knows of `object`: false when it had no enabled body at the copy.
    bool has(const GameObject& object) const;
    // World x and y; the copy's position for an object the trial does not hold.
    Vec2 position(const GameObject& object) const;
    Vec2 velocity(const GameObject& object) const;
    void setVelocity(const GameObject& object, Vec2 v);
    // An instantaneous impulse at the body's centre, as ForceMode::Impulse in the live world.
    void applyImpulse(const GameObject& object, Vec2 impulse);
    // Whether `object` has come into a trigger of `trigger` since the last reset.
    bool entered(const GameObject& object, const GameObject& trigger) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kd
