// A trial world: a copy of the live physics world that plays a move out exactly as the live world would,
// and never moves anything of the live one.

#include "support/EngineFixture.h"

#include "engine/PhysicsTrial.h"

#include <string>

namespace kd::test {
namespace {

constexpr float kStep = 0.02f;
constexpr float kPlaneZ = -0.5f;

class PhysicsTrialTest : public EngineFixture {
protected:
    GameObject* striker = nullptr;
    GameObject* target = nullptr;
    GameObject* net = nullptr;
    GameObject* hidden = nullptr;

    void SetUp() override {
        engine.reset();
        backend = makeHeadlessBackend(HeadlessBackendDef{.frameStep = kStep, .render = false}, backendLog);
        engine = std::make_unique<Engine>(EngineDef{.backend = backend.get(), .echoLog = false});
        // A disc that strikes a ball towards a trigger past a wall's end, and a body that is switched off.
        screen([&](Engine& e) {
            striker = disc(e, "striker", {-4.0f, 0.0f}, 0.6f, 2.0f);
            target = disc(e, "target", {0.0f, 0.3f}, 0.3f, 1.0f);
            target->getComponent<Rigidbody>()->setDrag(0.9f);
            box(e, "wall", {3.0f, -2.0f}, {0.5f, 3.0f}, false);
            net = box(e, "net", {7.0f, 0.0f}, {1.0f, 6.0f}, true);
            hidden = disc(e, "hidden", {2.0f, 1.0f}, 0.5f, 1.0f);
        });
        hidden->setActive(false);
        frames(2);
    }

    static GameObject* disc(Engine& e, const std::string& name, Vec2 at, float radius, float mass) {
        GameObject* o = e.createObject(name);
        o->transform().setPosition(Vec3{at, kPlaneZ});
        auto* circle = o->addComponent<CircleCollider>();
        circle->setRadius(radius);
        circle->setRestitution(0.6f);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(mass);
        rb->setBullet(true);
        return o;
    }
    static GameObject* box(Engine& e, const std::string& name, Vec2 at, Vec2 size, bool trigger) {
        GameObject* o = e.createObject(name);
        o->transform().setPosition(Vec3{at, kPlaneZ});
        auto* b = o->addComponent<BoxCollider>();
        b->setSize(Vec3{size, 1.0f});
        b->setTrigger(trigger);
        return o;
    }
    static Vec2 at(GameObject* o) { return Vec2(o->transform().position()); }
};

TEST_F(PhysicsTrialTest, PlaysAStrikeOutAsTheLiveWorldDoesWithoutMovingIt) {
    const Vec2 impulse{30.0f, 0.0f};
    const Vec2 strikerAt = at(striker), targetAt = at(target);
    PhysicsTrial trial(engine->physics());
    EXPECT_FALSE(trial.has(*hidden)) << "a body switched off is no part of the copy";
    ASSERT_TRUE(trial.has(*striker));

    trial.applyImpulse(*striker, impulse);
    bool entered = false;
    for (int i = 0; i < 60; ++i) {
        trial.step(kStep);
        entered = entered || trial.entered(*target, *net);
    }
    EXPECT_TRUE(entered) << "the ball reaches the net in the trial";
    EXPECT_FALSE(trial.entered(*striker, *net));
    EXPECT_EQ(at(striker), strikerAt) << "the live world has not moved";
    EXPECT_EQ(at(target), targetAt);
    EXPECT_EQ(glm::length(striker->getComponent<Rigidbody>()->velocity()), 0.0f);

    // The same strike in the live world, one step a frame, ends where the trial's did.
    const Vec2 trialStriker = trial.position(*striker), trialTarget = trial.position(*target);
    striker->getComponent<Rigidbody>()->addForce(Vec3{impulse, 0.0f}, ForceMode::Impulse);
    frames(60);
    EXPECT_NEAR(glm::distance(at(striker), trialStriker), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(at(target), trialTarget), 0.0f, 1e-3f);
    EXPECT_GT(at(target).x, targetAt.x + 3.0f);

    // A reset goes back to the moment of the copy, with nothing entered.
    trial.reset();
    EXPECT_EQ(trial.position(*striker), strikerAt);
    EXPECT_EQ(trial.velocity(*target), Vec2{0.0f});
    EXPECT_FALSE(trial.entered(*target, *net));
}

TEST_F(PhysicsTrialTest, VelocitySetBetweenStepsActsOnlyInTheTrial) {
    PhysicsTrial trial(engine->physics());
    trial.setVelocity(*target, {0.0f, 5.0f});
    trial.step(kStep);
    EXPECT_GT(trial.position(*target).y, 0.3f);
    EXPECT_EQ(glm::length(target->getComponent<Rigidbody>()->velocity()), 0.0f);
    // An object the trial does not hold reads where it stands and takes nothing.
    trial.applyImpulse(*hidden, {5.0f, 0.0f});
    EXPECT_EQ(trial.position(*hidden), at(hidden));
    EXPECT_EQ(trial.velocity(*hidden), Vec2{0.0f});
}

} // namespace
} // namespace kd::test
