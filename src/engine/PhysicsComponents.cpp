/*
 * Turns calls on colliders and rigid bodies into notices and requests to the engine's
 * PhysicsWorld. A collider setter that alters a value goes through changed(), while the Rigidbody
 * property setters raise their own version on every call. Velocity, force and torque calls try the
 * live body first. When the world answers false, they work on the pending fields instead, which
 * velocity() and angularVelocity() then return.
 */
#include "engine/Physics.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>
#include <string>

// The physics components. Their setters record the change and tell the world, which brings Box2D in
// line before its next step; live values (velocity, sleep) are read from and written to the world.

namespace kd {

namespace {

// Has static lifetime because Collision::tag() returns a reference to it; a local string there
// would leave the caller with a dangling one.
const std::string kNoTag = "Untagged";

} // namespace

// Setting the value already held returns early, so the shape version stays put and no rebuild is
// asked for.
void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    changed();
}

void Collider::setFriction(float friction) {
    if (friction_ == friction) return;
    friction_ = friction;
    changed();
}

void Collider::setRestitution(float restitution) {
    if (restitution_ == restitution) return;
    restitution_ = restitution;
    changed();
}

void Collider::setCenter(const Vec3& offset) {
    if (center_ == offset) return;
    center_ = offset;
    changed();
}

void Collider::changed() {
    // Raised before the notice, so the world already finds the new number if it compares versions
    // during the call.
    ++shapeVersion_;
    engine().physics().colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponent<Rigidbody>(); }

void Collider::onEnable() { engine().physics().colliderChanged(*this); }
// A hidden or disabled collider stops touching anything at once, not at the next step.
void Collider::onDisable() { engine().physics().colliderRemoved(*this); }
void Collider::onDestroy() { engine().physics().colliderRemoved(*this); }

void CircleCollider::setRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    changed();
}

void CircleCollider::setDepth(float d) {
    if (depth_ == d) return;
    depth_ = d;
    changed();
}

void BoxCollider::setSize(const Vec3& s) {
    if (size_ == s) return;
    size_ = s;
    changed();
}

Vec3 Rigidbody::velocity() const {
    Vec3 v{0.0f};
    float w = 0.0f;
    return engine().physics().readVelocity(*this, v, w) ? v : pendingVelocity_;
}

// The world writes linear and angular velocity together, so the current spin is read and handed
// back unchanged. Depth is dropped: {3, 4, 5} becomes {3, 4, 0}.
void Rigidbody::setVelocity(const Vec3& v) {
    const Vec3 planar{v.x, v.y, 0.0f};
    if (!engine().physics().writeVelocity(*this, planar, angularVelocity().z)) pendingVelocity_ = planar;
}

Vec3 Rigidbody::angularVelocity() const {
    Vec3 v{0.0f};
    float w = 0.0f;
    return Vec3{0.0f, 0.0f, engine().physics().readVelocity(*this, v, w) ? w : pendingAngular_};
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!engine().physics().writeVelocity(*this, velocity(), w.z)) pendingAngular_ = w.z;
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    ++version_;
    engine().physics().bodyChanged(*this);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    ++version_;
    engine().physics().bodyChanged(*this);
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    ++version_;
    engine().physics().bodyChanged(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    ++version_;
    engine().physics().bodyChanged(*this);
}

void Rigidbody::setBullet(bool bullet) {
    bullet_ = bullet;
    ++version_;
    engine().physics().bodyChanged(*this);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    ++version_;
    engine().physics().bodyChanged(*this);
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    const Vec3 planar{f.x, f.y, 0.0f};
    if (engine().physics().applyForce(*this, planar, mode)) return;
    // No body yet: keep the push for the step that creates it.
    switch (mode) {
    // A force becomes velocity only over a step's duration, which is unknown here, so it is summed
    // apart.
    case ForceMode::Force: pendingForce_ += planar; break;
    // Impulse over mass is a change in velocity: 6 on mass 2 adds 3. It uses the mass at the time
    // of the call, and the floor keeps a zero mass from dividing by zero.
    case ForceMode::Impulse: pendingVelocity_ += planar / std::max(mass_, 1e-6f); break;
    case ForceMode::VelocityChange: pendingVelocity_ += planar; break;
    }
}

void Rigidbody::addTorque(float torqueZ, ForceMode mode) {
    if (engine().physics().applyTorque(*this, torqueZ, mode)) return;
    switch (mode) {
    case ForceMode::Force: pendingTorque_ += torqueZ; break;
    // Unlike the linear case, this can't be turned into a velocity here: that takes the body's
    // rotational inertia, which this component doesn't hold.
    case ForceMode::Impulse: pendingAngularImpulse_ += torqueZ; break;
    case ForceMode::VelocityChange: pendingAngular_ += torqueZ; break;
    }
}

bool Rigidbody::isSleeping() const { return engine().physics().sleeping(*this); }

void Rigidbody::onEnable() { engine().physics().bodyChanged(*this); }
// Disabling reports a change rather than a removal, since the component still exists; only
// onDestroy withdraws it.
void Rigidbody::onDisable() { engine().physics().bodyChanged(*this); }
void Rigidbody::onDestroy() { engine().physics().bodyRemoved(*this); }

const std::string& Collision::tag() const { return gameObject ? gameObject->tag() : kNoTag; }

} // namespace kd
