#include "engine/Physics.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace kd {

namespace {

// Box2D cannot build a shape with no area; anything smaller is grown to its contact slop.
constexpr float kMinExtent = b2_linearSlop;
constexpr Vec3 kAxisZ{0.0f, 0.0f, 1.0f};

// Angle of the turn about world z contained in `q` (its twist); the rest is the swing.
float twistAngle(const Quat& q) { return 2.0f * std::atan2(q.z, q.w); }

struct FixtureRecord {
    Collider* collider = nullptr; // cleared from the world the moment the collider goes away
    b2Fixture* fixture = nullptr;
    std::uint64_t shapeVersion = 0;
    bool circle = true;
    b2Vec2 offset{0.0f, 0.0f};
    float radius = 0.0f;
    b2Vec2 halfExtents{0.0f, 0.0f};
};

struct BodyEntry {
    std::uint64_t id = 0; // the object's
    GameObject* object = nullptr;
    b2Body* body = nullptr;
    std::vector<FixtureRecord> fixtures;  // in the object's component order
    Vec3 scale{1.0f};                     // lossy scale the fixtures were built at
    std::uint64_t transformVersion = 0;   // Transform::version() after the last push or pull
    Quat swing{1.0f, 0.0f, 0.0f, 0.0f};   // the non-z part of the rotation, kept across pulls
    const Rigidbody* rigidbody = nullptr; // identity only; the body was configured for this one
    std::uint64_t rigidbodyVersion = 0;
    bool massDirty = true;
    bool awakeBeforeStep = false;
    b2Vec2 positionBeforeStep{0.0f, 0.0f};
    float angleBeforeStep = 0.0f;
    bool dirty = true; // a component spoke up: look at the object's components again before the next step
};

// A contact that began during a step, kept until the step is over.
struct ContactEvent {
    Collider* a = nullptr;
    Collider* b = nullptr;
    GameObject* objectA = nullptr;
    GameObject* objectB = nullptr;
    bool trigger = false;
    bool dropped = false;
    Vec3 relativeVelocity{0.0f}; // A minus B
    Vec3 point{0.0f};
    Vec3 normal{0.0f}; // from A towards B
};

Vec3 toVec3(const b2Vec2& v, float z = 0.0f) { return Vec3{v.x, v.y, z}; }

float circleInertia(float mass, float radius) { return 0.5f * mass * radius * radius; }

} // namespace

struct PhysicsWorld::Impl final : b2ContactListener {
    explicit Impl(Engine& e) : engine(e), world(b2Vec2(0.0f, 0.0f)) { world.SetContactListener(this); }

    Engine& engine;
    b2World world;
    // In object id order (creation order keeps steps repeatable); a vector, as every step walks it twice.
    std::vector<BodyEntry> entries;
    std::set<std::uint64_t> pendingObjects; // told about by a component, not looked at yet
    std::vector<ContactEvent> events;
    std::vector<StepMotion> motion; // of the last step

    // Where the entry of object `id` is, or would go. Entries move when one is added or removed, so
    // nothing keeps a pointer to one.
    std::vector<BodyEntry>::iterator slotFor(std::uint64_t id) {
        return std::lower_bound(entries.begin(), entries.end(), id,
                                [](const BodyEntry& e, std::uint64_t key) { return e.id < key; });
    }
    BodyEntry* entryFor(std::uint64_t id) {
        auto it = slotFor(id);
        return it == entries.end() || it->id != id ? nullptr : &*it;
    }
    BodyEntry* entryFor(const GameObject& o) { return entryFor(o.id()); }
    const BodyEntry* entryFor(const GameObject& o) const { return const_cast<Impl*>(this)->entryFor(o.id()); }
    // The live body of `rb`, or null while the world has not built it (its pending values apply then).
    b2Body* bodyOf(const Rigidbody& rb) const {
        const BodyEntry* e = entryFor(rb.gameObject());
        return e && e->rigidbody == &rb && e->body->GetType() != b2_staticBody ? e->body : nullptr;
    }

    void sync();
    bool reconcile(std::uint64_t id, BodyEntry& e);
    bool syncFixtures(BodyEntry& e, const std::vector<Collider*>& colliders, bool active, bool rescaled);
    void createFixture(BodyEntry& e, Collider& c, FixtureRecord& rec);
    void wakeBodiesTouching(const b2Shape& shape, const b2Transform& at);
    void push(BodyEntry& e);
    void applyBodySettings(BodyEntry& e, const Rigidbody& rb);
    void applyPending(b2Body& body, Rigidbody& rb);
    void pull();
    void dispatch();
    void dropEvents(const void* collider, const GameObject* object);

    void BeginContact(b2Contact* contact) override;
};

// Every step starts here. Objects whose components spoke up since the last step get a body or have it
// brought in line with them: type, fixtures (shape, scale, enabled, active) and settings. The components
// tell of every such change (setters, enable and disable, activation, destruction), so the other bodies
// only need their transform compared, by version, and a push when code moved it.
void PhysicsWorld::Impl::sync() {
    for (std::uint64_t id : pendingObjects) {
        if (BodyEntry* e = entryFor(id)) {
            e->dirty = true;
            continue;
        }
        GameObject* o = engine.byId(id);
        if (!o) continue;
        b2BodyDef def;
        def.type = b2_staticBody;
        BodyEntry entry;
        entry.id = id;
        entry.object = o;
        entry.body = world.CreateBody(&def);
        entries.insert(slotFor(id), std::move(entry));
    }
    pendingObjects.clear();
    for (auto it = entries.begin(); it != entries.end();) {
        BodyEntry& e = *it;
        const Transform& t = e.object->transform();
        const bool moved = t.version() != e.transformVersion;
        // A new scale rebuilds the fixtures, which the full look does.
        if (!e.dirty && moved && t.lossyScale() != e.scale) e.dirty = true;
        if (!e.dirty) {
            if (moved) push(e);
        } else if (reconcile(e.id, e)) {
            e.dirty = false;
        } else {
            world.DestroyBody(e.body);
            it = entries.erase(it);
            continue;
        }
        e.awakeBeforeStep = e.body->IsAwake();
        e.positionBeforeStep = e.body->GetPosition();
        e.angleBeforeStep = e.body->GetAngle();
        ++it;
    }
}

bool PhysicsWorld::Impl::reconcile(std::uint64_t id, BodyEntry& e) {
    // By id, so an object the engine has let go of is never touched.
    GameObject* o = engine.byId(id);
    if (!o || o != e.object) return false;
    Rigidbody* rb = nullptr;
    std::vector<Collider*> colliders;
    for (const auto& c : o->components()) {
        if (c->destroyed()) continue;
        if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && !rb) rb = r;
        if (auto* col = dynamic_cast<Collider*>(c.get())) colliders.push_back(col);
    }
    if (!rb && colliders.empty()) return false;

    const bool active = o->activeInHierarchy();
    const b2BodyType type = !rb ? b2_staticBody : rb->isKinematic() ? b2_kinematicBody : b2_dynamicBody;
    if (e.body->GetType() != type) {
        e.body->SetType(type);
        e.massDirty = true;
    }
    const Transform& t = o->transform();
    const Vec3 scale = t.lossyScale();
    const bool rescaled = scale != e.scale;
    e.scale = scale;
    if (t.version() != e.transformVersion) push(e);
    if (e.body->IsEnabled() != active) e.body->SetEnabled(active);
    if (syncFixtures(e, colliders, active, rescaled)) e.massDirty = true;

    const bool newRigidbody = rb != e.rigidbody;
    e.rigidbody = rb;
    if (rb && (newRigidbody || e.massDirty || rb->version_ != e.rigidbodyVersion)) applyBodySettings(e, *rb);
    if (rb && newRigidbody) applyPending(*e.body, *rb);
    return true;
}

// Drops fixtures whose collider went away, changed shape or was rescaled, and builds the missing ones.
// Returns whether any fixture changed (the body's mass follows its first collider).
bool PhysicsWorld::Impl::syncFixtures(BodyEntry& e, const std::vector<Collider*>& colliders, bool active,
                                      bool rescaled) {
    bool changed = false;
    std::erase_if(e.fixtures, [&](const FixtureRecord& rec) {
        const bool keep = std::find(colliders.begin(), colliders.end(), rec.collider) != colliders.end() && !rescaled &&
                          active && rec.collider->enabled() && rec.shapeVersion == rec.collider->shapeVersion();
        if (!keep) {
            e.body->DestroyFixture(rec.fixture);
            changed = true;
        }
        return !keep;
    });
    if (!active) return changed;
    std::vector<FixtureRecord> ordered;
    for (Collider* c : colliders) {
        if (!c->enabled()) continue;
        auto found = std::find_if(e.fixtures.begin(), e.fixtures.end(),
                                  [c](const FixtureRecord& rec) { return rec.collider == c; });
        if (found != e.fixtures.end()) {
            ordered.push_back(*found);
            continue;
        }
        FixtureRecord rec;
        createFixture(e, *c, rec);
        if (rec.fixture) {
            ordered.push_back(rec);
            changed = true;
        }
    }
    e.fixtures = std::move(ordered);
    return changed;
}

void PhysicsWorld::Impl::createFixture(BodyEntry& e, Collider& c, FixtureRecord& rec) {
    const Vec3 s = glm::abs(e.scale);
    rec.collider = &c;
    rec.shapeVersion = c.shapeVersion();
    rec.offset = b2Vec2(c.center().x * e.scale.x, c.center().y * e.scale.y);

    b2FixtureDef def;
    // Mass comes from the Rigidbody, set explicitly, so fixtures carry none of their own.
    def.density = 0.0f;
    def.friction = c.friction();
    def.restitution = c.restitution();
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);

    b2CircleShape circle;
    b2PolygonShape box;
    if (const auto* cc = dynamic_cast<const CircleCollider*>(&c)) {
        rec.circle = true;
        rec.radius = std::max(cc->radius() * std::max(s.x, s.y), kMinExtent);
        circle.m_radius = rec.radius;
        circle.m_p = rec.offset;
        def.shape = &circle;
    } else if (const auto* bc = dynamic_cast<const BoxCollider*>(&c)) {
        rec.circle = false;
        rec.halfExtents = b2Vec2(std::max(0.5f * std::abs(bc->size().x) * s.x, kMinExtent),
                                 std::max(0.5f * std::abs(bc->size().y) * s.y, kMinExtent));
        box.SetAsBox(rec.halfExtents.x, rec.halfExtents.y, rec.offset, 0.0f);
        def.shape = &box;
    } else {
        return;
    }
    rec.fixture = e.body->CreateFixture(&def);
    wakeBodiesTouching(*def.shape, e.body->GetTransform());
}

// Box2D only begins contacts where a body is awake; a trigger switched on around a resting ball must
// still see it.
void PhysicsWorld::Impl::wakeBodiesTouching(const b2Shape& shape, const b2Transform& at) {
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            fixture->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    b2AABB box;
    shape.ComputeAABB(&box, at, 0);
    world.QueryAABB(&waker, box);
}

// Moves the body to where code put the object. Velocity is kept; a sleeping body wakes so it notices.
void PhysicsWorld::Impl::push(BodyEntry& e) {
    const Transform& t = e.object->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    const float angle = twistAngle(q);
    e.swing = glm::normalize(glm::inverse(glm::angleAxis(angle, kAxisZ)) * q);
    e.body->SetTransform(b2Vec2(p.x, p.y), angle);
    if (e.body->GetType() != b2_staticBody) e.body->SetAwake(true);
    e.transformVersion = t.version();
}

void PhysicsWorld::Impl::applyBodySettings(BodyEntry& e, const Rigidbody& rb) {
    b2Body& body = *e.body;
    body.SetLinearDamping(std::max(rb.drag(), 0.0f));
    body.SetAngularDamping(std::max(rb.angularDrag(), 0.0f));
    body.SetBullet(rb.bullet());
    body.SetGravityScale(0.0f);
    // Changing fixed rotation makes Box2D recompute the mass from densities, so the explicit mass
    // below must come after it.
    body.SetFixedRotation(rb.freezeRotation());
    if (body.GetType() == b2_dynamicBody) {
        const float m = std::max(rb.mass(), 1e-6f);
        b2MassData mass;
        mass.mass = m;
        mass.center = b2Vec2(0.0f, 0.0f);
        mass.I = circleInertia(m, 0.5f);
        if (!e.fixtures.empty()) {
            const FixtureRecord& first = e.fixtures.front();
            const b2Vec2 full = 2.0f * first.halfExtents;
            const float centred =
                first.circle ? circleInertia(m, first.radius) : m * (full.x * full.x + full.y * full.y) / 12.0f;
            mass.center = first.offset;
            mass.I = centred + m * b2Dot(first.offset, first.offset);
        }
        body.SetMassData(&mass);
    }
    e.rigidbodyVersion = rb.version_;
    e.massDirty = false;
}

// Values given to a Rigidbody before its body existed.
void PhysicsWorld::Impl::applyPending(b2Body& body, Rigidbody& rb) {
    body.SetLinearVelocity(b2Vec2(rb.pendingVelocity_.x, rb.pendingVelocity_.y));
    body.SetAngularVelocity(rb.pendingAngular_);
    if (rb.pendingForce_ != Vec3{0.0f}) body.ApplyForceToCenter(b2Vec2(rb.pendingForce_.x, rb.pendingForce_.y), true);
    if (rb.pendingTorque_ != 0.0f) body.ApplyTorque(rb.pendingTorque_, true);
    if (rb.pendingAngularImpulse_ != 0.0f) body.ApplyAngularImpulse(rb.pendingAngularImpulse_, true);
    rb.pendingVelocity_ = Vec3{0.0f};
    rb.pendingAngular_ = 0.0f;
    rb.pendingForce_ = Vec3{0.0f};
    rb.pendingTorque_ = 0.0f;
    rb.pendingAngularImpulse_ = 0.0f;
}

// Writes the step's result into the transforms: x and y from Box2D, z untouched, and the body's angle
// as a turn about z on top of the swing captured at the last push (a tilted mesh stays tilted).
void PhysicsWorld::Impl::pull() {
    for (BodyEntry& e : entries) {
        b2Body& body = *e.body;
        if (body.GetType() == b2_staticBody || !body.IsEnabled()) continue;
        // A body that fell asleep during the step still moved in it.
        if (!body.IsAwake() && !e.awakeBeforeStep) continue;
        Transform& t = e.object->transform();
        Vec3 p = t.position();
        p.x = body.GetPosition().x;
        p.y = body.GetPosition().y;
        t.setPosition(p);
        t.setRotation(glm::angleAxis(body.GetAngle(), kAxisZ) * e.swing);
        e.transformVersion = t.version();
        if (body.GetPosition() != e.positionBeforeStep || body.GetAngle() != e.angleBeforeStep)
            motion.push_back({e.object, Vec2{e.positionBeforeStep.x, e.positionBeforeStep.y},
                              Vec2{body.GetPosition().x, body.GetPosition().y}, e.angleBeforeStep, body.GetAngle(),
                              e.transformVersion});
    }
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactEvent ev;
    ev.a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    ev.b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    if (!ev.a || !ev.b) return;
    ev.objectA = &ev.a->gameObject();
    ev.objectB = &ev.b->gameObject();
    ev.trigger = fa->IsSensor() || fb->IsSensor();
    const float z = 0.5f * (ev.objectA->transform().position().z + ev.objectB->transform().position().z);
    if (ev.trigger) {
        ev.point = toVec3(0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition()), z);
    } else {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const int count = contact->GetManifold()->pointCount;
        b2Vec2 p = 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
        if (count > 0) {
            p.SetZero();
            for (int i = 0; i < count; ++i) p += manifold.points[i];
            p = (1.0f / static_cast<float>(count)) * p;
        }
        // Called before the solver has answered the contact, so these are the approach velocities.
        const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
        const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
        ev.relativeVelocity = toVec3(va - vb);
        ev.point = toVec3(p, z);
        ev.normal = toVec3(manifold.normal);
    }
    events.push_back(ev);
}

void PhysicsWorld::Impl::dropEvents(const void* collider, const GameObject* object) {
    for (ContactEvent& ev : events)
        if ((collider && (ev.a == collider || ev.b == collider)) ||
            (object && (ev.objectA == object || ev.objectB == object)))
            ev.dropped = true;
}

namespace {

// Only enabled components of active objects hear about contacts, as with the other per-frame calls;
// a component disabled or an object hidden by an earlier callback of the same step hears nothing.
template <class Fn> void sendToObject(GameObject& o, Fn fn) {
    const std::size_t count = o.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        if (o.destroyed() || !o.activeInHierarchy()) return;
        Component& c = *o.components()[i];
        if (!c.destroyed() && c.enabled()) fn(c);
    }
}

bool stillTouching(const ContactEvent& ev) {
    return !ev.dropped && ev.a->isActiveAndEnabled() && ev.b->isActiveAndEnabled();
}

} // namespace

// Hands out the contacts that began in the step, in Box2D's order, A's side before B's. Callbacks may
// hide, disable or destroy things; a contact whose collider has gone since is not reported further.
void PhysicsWorld::Impl::dispatch() {
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!stillTouching(events[i])) continue;
        const ContactEvent ev = events[i];
        if (ev.trigger) {
            sendToObject(*ev.objectA, [&](Component& c) { c.onTriggerEnter(*ev.b); });
            if (!stillTouching(events[i])) continue;
            sendToObject(*ev.objectB, [&](Component& c) { c.onTriggerEnter(*ev.a); });
        } else {
            const Collision forA{ev.objectB, ev.b, ev.relativeVelocity, ev.point, -ev.normal};
            sendToObject(*ev.objectA, [&](Component& c) { c.onCollisionEnter(forA); });
            if (!stillTouching(events[i])) continue;
            const Collision forB{ev.objectA, ev.a, -ev.relativeVelocity, ev.point, ev.normal};
            sendToObject(*ev.objectB, [&](Component& c) { c.onCollisionEnter(forB); });
        }
    }
    events.clear();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

// One fixed physics step.
//   in:    dt seconds; the components' changes since the last step
//   keeps: one Box2D body per object with a collider or rigid body, the transform version each body
//          last agreed with, the contacts begun in the step, where the bodies that moved went from and to
//   does:  sync bodies to code-made changes → Box2D step → pull positions → contact callbacks.
// Nothing of the game runs inside b2World::Step (the world is locked there), so callbacks come last.
void PhysicsWorld::step(float dt) {
    if (dt <= 0.0f) return;
    Impl& w = *impl_;
    w.sync();
    w.events.clear();
    w.motion.clear();
    w.world.Step(dt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    w.pull();
    w.dispatch();
}

void PhysicsWorld::colliderChanged(Collider& c) { impl_->pendingObjects.insert(c.gameObject().id()); }

void PhysicsWorld::colliderRemoved(Collider& c) {
    Impl& w = *impl_;
    w.dropEvents(&c, nullptr);
    w.pendingObjects.insert(c.gameObject().id());
    BodyEntry* e = w.entryFor(c.gameObject());
    if (!e || w.world.IsLocked()) return;
    std::erase_if(e->fixtures, [&](const FixtureRecord& rec) {
        if (rec.collider != &c) return false;
        e->body->DestroyFixture(rec.fixture);
        e->massDirty = true;
        return true;
    });
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    Impl& w = *impl_;
    w.pendingObjects.insert(rb.gameObject().id());
    // Hiding an object stops its body now, so nothing reads a moving body under a hidden object.
    if (BodyEntry* e = w.entryFor(rb.gameObject()); e && !w.world.IsLocked()) {
        const bool active = rb.gameObject().activeInHierarchy();
        if (e->body->IsEnabled() != active) e->body->SetEnabled(active);
    }
}

void PhysicsWorld::bodyRemoved(Rigidbody& rb) {
    impl_->pendingObjects.insert(rb.gameObject().id());
    BodyEntry* e = impl_->entryFor(rb.gameObject());
    if (!e || e->rigidbody != &rb) return;
    e->rigidbody = nullptr;
    if (!impl_->world.IsLocked()) e->body->SetType(b2_staticBody);
}

void PhysicsWorld::activationChanged(GameObject& object) {
    if (impl_->entryFor(object)) impl_->pendingObjects.insert(object.id());
}

void PhysicsWorld::objectDestroyed(GameObject& object) {
    Impl& w = *impl_;
    w.dropEvents(nullptr, &object);
    w.pendingObjects.erase(object.id());
    std::erase_if(w.motion, [&](const StepMotion& m) { return m.object == &object; });
    BodyEntry* e = w.entryFor(object);
    if (!e) return;
    w.world.DestroyBody(e->body);
    w.entries.erase(w.entries.begin() + (e - w.entries.data()));
}

bool PhysicsWorld::readVelocity(const Rigidbody& rb, Vec3& v, float& w) const {
    const b2Body* body = impl_->bodyOf(rb);
    if (!body) return false;
    v = toVec3(body->GetLinearVelocity());
    w = body->GetAngularVelocity();
    return true;
}

bool PhysicsWorld::writeVelocity(Rigidbody& rb, const Vec3& v, float w) {
    b2Body* body = impl_->bodyOf(rb);
    if (!body) return false;
    body->SetLinearVelocity(b2Vec2(v.x, v.y));
    body->SetAngularVelocity(w);
    if (v.x != 0.0f || v.y != 0.0f || w != 0.0f) body->SetAwake(true);
    return true;
}

bool PhysicsWorld::applyForce(Rigidbody& rb, const Vec3& f, ForceMode mode) {
    b2Body* body = impl_->bodyOf(rb);
    if (!body) return false;
    const b2Vec2 v(f.x, f.y);
    switch (mode) {
    case ForceMode::Force: body->ApplyForceToCenter(v, true); break;
    case ForceMode::Impulse: body->ApplyLinearImpulseToCenter(v, true); break;
    case ForceMode::VelocityChange:
        body->SetLinearVelocity(body->GetLinearVelocity() + v);
        body->SetAwake(true);
        break;
    }
    return true;
}

bool PhysicsWorld::applyTorque(Rigidbody& rb, float t, ForceMode mode) {
    b2Body* body = impl_->bodyOf(rb);
    if (!body) return false;
    switch (mode) {
    case ForceMode::Force: body->ApplyTorque(t, true); break;
    case ForceMode::Impulse: body->ApplyAngularImpulse(t, true); break;
    case ForceMode::VelocityChange:
        body->SetAngularVelocity(body->GetAngularVelocity() + t);
        body->SetAwake(true);
        break;
    }
    return true;
}

bool PhysicsWorld::sleeping(const Rigidbody& rb) const {
    const b2Body* body = impl_->bodyOf(rb);
    return body && !body->IsAwake();
}

int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

const b2World& PhysicsWorld::box2d() const { return impl_->world; }

const std::vector<StepMotion>& PhysicsWorld::lastStepMotion() const { return impl_->motion; }

// ---------------------------------------------------------------------------------------------------
// Ray casts, in 3-D over the components themselves: a tap must find a 3-D button before the first
// physics step has built its body, and depth matters for what is in front.

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kParallel = 1e-8f;

// Narrows [tNear, tFar] to where origin + t·dir lies within lo … hi on one axis.
bool clipSlab(float origin, float dir, float lo, float hi, float& tNear, float& tFar) {
    if (std::abs(dir) < kParallel) return origin >= lo && origin <= hi;
    float t0 = (lo - origin) / dir;
    float t1 = (hi - origin) / dir;
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    return tNear <= tFar;
}

// Box of `half` extents, centred at `centre`, axes from `rotation`.
std::optional<float> hitBox(const Ray& ray, const Vec3& centre, const Quat& rotation, const Vec3& half) {
    const Quat toLocal = glm::inverse(rotation);
    const Vec3 o = toLocal * (ray.origin - centre);
    const Vec3 d = toLocal * ray.direction;
    float tNear = -kInf;
    float tFar = kInf;
    for (int i = 0; i < 3; ++i)
        if (!clipSlab(o[i], d[i], -half[i], half[i], tNear, tFar)) return std::nullopt;
    if (tFar < 0.0f) return std::nullopt;
    return std::max(tNear, 0.0f);
}

// Cylinder along world z.
std::optional<float> hitCylinder(const Ray& ray, const Vec3& centre, float radius, float halfDepth) {
    const Vec2 o{ray.origin.x - centre.x, ray.origin.y - centre.y};
    const Vec2 d{ray.direction.x, ray.direction.y};
    float tNear = -kInf;
    float tFar = kInf;
    const float a = glm::dot(d, d);
    const float c = glm::dot(o, o) - radius * radius;
    if (a < kParallel) {
        if (c > 0.0f) return std::nullopt;
    } else {
        const float b = 2.0f * glm::dot(o, d);
        const float disc = b * b - 4.0f * a * c;
        if (disc < 0.0f) return std::nullopt;
        const float root = std::sqrt(disc);
        tNear = (-b - root) / (2.0f * a);
        tFar = (-b + root) / (2.0f * a);
    }
    if (!clipSlab(ray.origin.z - centre.z, ray.direction.z, -halfDepth, halfDepth, tNear, tFar)) return std::nullopt;
    if (tFar < 0.0f) return std::nullopt;
    return std::max(tNear, 0.0f);
}

std::optional<float> hitCollider(const Ray& ray, const Collider& c) {
    const Transform& t = c.transform();
    const Vec3 scale = t.lossyScale();
    const Quat rotation = t.rotation();
    const Vec3 centre = t.position() + rotation * (c.center() * scale);
    if (const auto* circle = dynamic_cast<const CircleCollider*>(&c)) {
        const float radius = circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
        return hitCylinder(ray, centre, radius, 0.5f * circle->depth() * std::abs(scale.z));
    }
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c))
        return hitBox(ray, centre, rotation, 0.5f * glm::abs(box->size() * scale));
    return std::nullopt;
}

} // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, bool hitTriggers) const {
    std::optional<RaycastHit> best;
    for (const auto& o : impl_->engine.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& comp : o->components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || c->destroyed() || !c->enabled() || (c->isTrigger() && !hitTriggers)) continue;
            const std::optional<float> t = hitCollider(ray, *c);
            if (!t || *t > maxDistance || (best && *t >= best->distance)) continue;
            best = RaycastHit{c, o.get(), ray.origin + ray.direction * *t, *t};
        }
    }
    return best;
}

} // namespace kd
