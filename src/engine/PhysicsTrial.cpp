/*
 * Runs a private copy of the live physics world, so steps can be tried without touching the real
 * one. The constructor walks the live bodies, saves their state as plain values and has build()
 * make a fresh Box2D world from them. reset() builds again from those same values, so it returns
 * to the moment of construction, not to the live world's present state. Velocity and impulse calls
 * act on the copied bodies, found by object id, and sensor contacts met while stepping answer
 * entered().
 */
#include "engine/PhysicsTrial.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kd {

namespace {

// The circle flag decides which geometry counts: centre and radius when true, vertices when false.
// Both are in the body's local coordinates.
struct FixtureCopy {
    bool circle = true;
    b2Vec2 centre{0.0f, 0.0f};
    float radius = 0.0f;
    std::vector<b2Vec2> vertices;
    float friction = 0.0f;
    float restitution = 0.0f;
    bool sensor = false;
};

// Holds values and no pointers into the live world, so a rebuild still works after live bodies
// have changed or gone. Forces gathered but not yet stepped are not kept.
struct BodyCopy {
    std::uint64_t id = 0;
    b2BodyType type = b2_staticBody;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 velocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool bullet = false;
    bool fixedRotation = false;
    bool awake = true;
    b2MassData mass{};
    std::vector<FixtureCopy> fixtures;
};

// The object a live body stands for, read from its first fixture's collider (Box2D has no const way to read
// user data; nothing is written).
const GameObject* objectOf(const b2Body& body) {
    // A body without fixtures gives null, and the constructor then leaves it out of the trial.
    const b2Fixture* f = body.GetFixtureList();
    const auto* collider =
        f ? reinterpret_cast<const Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
    return collider ? &collider->gameObject() : nullptr;
}

BodyCopy copyOf(const b2Body& body, const GameObject& object) {
    BodyCopy c;
    c.id = object.id();
    c.type = body.GetType();
    // Where the object stands now: code may have moved it since the last step, which the live body learns
    // only at the next.
    const Vec3 at = object.transform().position();
    c.position = b2Vec2(at.x, at.y);
    c.angle = body.GetAngle();
    c.velocity = body.GetLinearVelocity();
    c.angularVelocity = body.GetAngularVelocity();
    c.linearDamping = body.GetLinearDamping();
    c.angularDamping = body.GetAngularDamping();
    c.bullet = body.IsBullet();
    c.fixedRotation = body.IsFixedRotation();
    c.awake = body.IsAwake();
    body.GetMassData(&c.mass);
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        FixtureCopy fc;
        fc.friction = f->GetFriction();
        fc.restitution = f->GetRestitution();
        fc.sensor = f->IsSensor();
        if (const b2Shape* shape = f->GetShape(); shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            fc.centre = circle->m_p;
            fc.radius = circle->m_radius;
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            fc.circle = false;
            // Copies just the vertices in use, since Box2D's array has a fixed size: a box fills 4
            // entries.
            fc.vertices.assign(polygon->m_vertices, polygon->m_vertices + polygon->m_count);
        } else {
            // Other shapes, such as edges and chains, are dropped here before the push; the body
            // itself is still copied.
            continue;
        }
        c.fixtures.push_back(std::move(fc));
    }
    return c;
}

} // namespace

struct PhysicsTrial::Impl final : b2ContactListener {
    std::vector<BodyCopy> copies; // by object id, so a rebuilt world steps the same way every time
    std::unique_ptr<b2World> world;
    // These point into `world`, so they are valid only until the next build().
    std::map<std::uint64_t, b2Body*> bodies;
    std::set<std::pair<std::uint64_t, std::uint64_t>> entries; // (object, trigger) pairs since the reset

    void build();
    b2Body* bodyOf(const GameObject& object) const {
        const auto it = bodies.find(object.id());
        return it == bodies.end() ? nullptr : it->second;
    }

    // Records a pair only when exactly one side is a sensor; two solids or two sensors are
    // ignored. The swap puts the solid first: a sensor on object 7 meeting a solid on object 3
    // gives (3, 7) whichever way Box2D orders them. Nothing erases a pair when the contact ends,
    // so it stands until the next build.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (a->IsSensor() == b->IsSensor()) return;
        if (a->IsSensor()) std::swap(a, b);
        entries.emplace(a->GetBody()->GetUserData().pointer, b->GetBody()->GetUserData().pointer);
    }
};

void PhysicsTrial::Impl::build() {
    bodies.clear();
    entries.clear();
    world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    // Creating fixtures reports no contacts; Box2D does that while stepping. An object that starts
    // inside a trigger is therefore not entered before the first step.
    world->SetContactListener(this);
    for (const BodyCopy& c : copies) {
        b2BodyDef def;
        def.type = c.type;
        def.position = c.position;
        def.angle = c.angle;
        def.linearVelocity = c.velocity;
        def.angularVelocity = c.angularVelocity;
        def.linearDamping = c.linearDamping;
        def.angularDamping = c.angularDamping;
        def.bullet = c.bullet;
        def.fixedRotation = c.fixedRotation;
        def.awake = c.awake;
        def.gravityScale = 0.0f;
        // Holds the object's id, not a pointer as the live fixtures do; BeginContact reads it back
        // to form its pairs.
        def.userData.pointer = static_cast<std::uintptr_t>(c.id);
        b2Body* body = world->CreateBody(&def);
        for (const FixtureCopy& f : c.fixtures) {
            b2FixtureDef fd;
            fd.density = 0.0f;
            fd.friction = f.friction;
            fd.restitution = f.restitution;
            fd.isSensor = f.sensor;
            // Both shapes are declared outside the branches because fd.shape points at one of them
            // until CreateFixture clones it.
            b2CircleShape circle;
            b2PolygonShape polygon;
            if (f.circle) {
                circle.m_p = f.centre;
                circle.m_radius = f.radius;
                fd.shape = &circle;
            } else {
                polygon.Set(f.vertices.data(), static_cast<int32>(f.vertices.size()));
                fd.shape = &polygon;
            }
            body->CreateFixture(&fd);
        }
        // The fixtures have zero density and so bring no mass; the live mass, centre and inertia
        // are restored whole here. Box2D accepts mass data only for dynamic bodies.
        if (c.type == b2_dynamicBody) body->SetMassData(&c.mass);
        bodies.emplace(c.id, body);
    }
}

PhysicsTrial::PhysicsTrial(const PhysicsWorld& live) : impl_(std::make_unique<Impl>()) {
    for (const b2Body* body = live.box2d().GetBodyList(); body; body = body->GetNext()) {
        // Disabled bodies are skipped, so has() is false for their objects.
        const GameObject* object = body->IsEnabled() ? objectOf(*body) : nullptr;
        if (object) impl_->copies.push_back(copyOf(*body, *object));
    }
    std::sort(impl_->copies.begin(), impl_->copies.end(),
              [](const BodyCopy& a, const BodyCopy& b) { return a.id < b.id; });
    impl_->build();
}

PhysicsTrial::~PhysicsTrial() = default;

void PhysicsTrial::reset() { impl_->build(); }

void PhysicsTrial::step(float dt) {
    // A zero or negative dt leaves bodies and recorded entries as they were.
    if (dt > 0.0f) impl_->world->Step(dt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
}

bool PhysicsTrial::has(const GameObject& object) const { return impl_->bodyOf(object) != nullptr; }

// An object without a body in the trial reports its live transform, which trial steps don't move.
Vec2 PhysicsTrial::position(const GameObject& object) const {
    if (const b2Body* body = impl_->bodyOf(object)) return Vec2{body->GetPosition().x, body->GetPosition().y};
    const Vec3 at = object.transform().position();
    return Vec2{at.x, at.y};
}

Vec2 PhysicsTrial::velocity(const GameObject& object) const {
    const b2Body* body = impl_->bodyOf(object);
    return body ? Vec2{body->GetLinearVelocity().x, body->GetLinearVelocity().y} : Vec2{0.0f};
}

// Does nothing for an object outside the trial. Box2D also ignores it on static bodies, and a zero
// velocity doesn't wake a sleeping one.
void PhysicsTrial::setVelocity(const GameObject& object, Vec2 v) {
    if (b2Body* body = impl_->bodyOf(object)) body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

// Pushing at the centre of mass adds no spin: an impulse of 6 on mass 2 adds 3 to the velocity.
// The last argument wakes a sleeping body, which would otherwise ignore the push.
void PhysicsTrial::applyImpulse(const GameObject& object, Vec2 impulse) {
    if (b2Body* body = impl_->bodyOf(object)) body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
}

// Argument order matters, as pairs are stored solid first. The answer stays true after the object
// has left the trigger.
bool PhysicsTrial::entered(const GameObject& object, const GameObject& trigger) const {
    return impl_->entries.count({object.id(), trigger.id()}) > 0;
}

} // namespace kd
