#pragma once

#include "core/Types.h"
#include "engine/Camera.h"
#include "engine/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class b2World;

namespace kd {

class Engine;
class GameObject;
class Rigidbody;

enum class ForceMode { Force, Impulse, VelocityChange };

// Base of the shapes that collide in the pitch plane (x–y). Depth (z) only matters for ray casts.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& offset);

    // The rigid body on the same object, if any.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Bumped when the shape changes so the physics world rebuilds it.
    std::uint64_t shapeVersion() const { return shapeVersion_; }

protected:
    // A setter changed the shape: bump its version and tell the world.
    void changed();

private:
    bool isTrigger_ = false;
    float friction_ = 0.2f;
    float restitution_ = 0.0f;
    Vec3 center_{0.0f};
    std::uint64_t shapeVersion_ = 1;
};

// A disc in the pitch plane (discs, the ball, posts). For ray casts it is a cylinder `depth` thick.
class CircleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float depth() const { return depth_; }
    void setDepth(float d);

private:
    float radius_ = 0.5f;
    float depth_ = 1.0f;
};

// A box (walls, goal triggers, 3-D buttons); size in object space.
class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(const Vec3& s);

private:
    Vec3 size_{1.0f};
};

// Makes its object move under physics. Values are in world units and seconds; z is ignored.
class Rigidbody : public Component {
public:
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Radians per second; only the z part turns a body in the pitch plane.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    float mass() const { return mass_; }
    void setMass(float mass);
    // Kept as a flag: the pitch plane has no gravity.
    bool useGravity = false;
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    // Continuous collision for fast small bodies, so they never pass through thin walls.
    bool bullet() const { return bullet_; }
    void setBullet(bool bullet);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    void addForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void addTorque(float torqueZ, ForceMode mode = ForceMode::Force);
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool bullet_ = false;
    bool freezeRotation_ = false;
    // Kept until the world has a body for this object.
    Vec3 pendingVelocity_{0.0f};
    float pendingAngular_ = 0.0f;
    Vec3 pendingForce_{0.0f};
    float pendingTorque_ = 0.0f;
    float pendingAngularImpulse_ = 0.0f;
    std::uint64_t version_ = 1;
};

// What a contact tells each of the two objects: who the other one is and how hard they met.
struct Collision {
    GameObject* gameObject = nullptr; // the other object
    Collider* collider = nullptr;     // the other object's collider
    Vec3 relativeVelocity{0.0f};      // this minus other, before the impact
    Vec3 point{0.0f};
    Vec3 normal{0.0f}; // from the other object towards this one
    const std::string& tag() const;
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

// How a body moved in the last physics step, for drawing it between steps.
struct StepMotion {
    GameObject* object = nullptr;
    Vec2 from{0.0f}, to{0.0f};              // world x and y at the start and the end of the step
    float fromAngle = 0.0f, toAngle = 0.0f; // radians about z, continuous (a full turn is 2π more)
    std::uint64_t transformVersion = 0;     // the transform as the step left it
};

// The Box2D world behind the components above. Each object with a collider or a rigid body gets one
// body; objects without a Rigidbody are static. Owned by the engine.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of `dt` seconds: push code-set transforms, step, pull positions, report contacts.
    void step(float dt);
    // Nearest enabled collider of an active object along the ray, boxes and discs as solids.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = 1e6f, bool hitTriggers = true) const;

    int bodyCount() const;
    // The bodies that moved in the last step, in creation order; each step starts the list afresh.
    const std::vector<StepMotion>& lastStepMotion() const;

    // Solver iterations of every step, the live world's and a trial's alike.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Engine;
    friend class PhysicsTrial;

    // The Box2D world itself, for a trial to copy; nothing outside this class steps or changes it.
    const b2World& box2d() const;

    // Registration, called by the components.
    void colliderChanged(Collider& c);
    void colliderRemoved(Collider& c);
    void bodyChanged(Rigidbody& rb);
    void bodyRemoved(Rigidbody& rb);
    // The object is going away; forget its body.
    void objectDestroyed(GameObject& object);
    // The object was shown or hidden: its body follows before the next step.
    void activationChanged(GameObject& object);

    // Live state read and written by Rigidbody; false when the object has no body yet.
    bool readVelocity(const Rigidbody& rb, Vec3& v, float& w) const;
    bool writeVelocity(Rigidbody& rb, const Vec3& v, float w);
    bool applyForce(Rigidbody& rb, const Vec3& f, ForceMode mode);
    bool applyTorque(Rigidbody& rb, float t, ForceMode mode);
    bool sleeping(const Rigidbody& rb) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kd
