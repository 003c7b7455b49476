// The physics layer on real Box2D inside the real engine: bodies follow their components, fast balls
// stay on the pitch, contacts reach both sides once, code-set transforms win over the last step, and
// ray casts find the nearest enabled solid in 3-D.

#include "support/EngineFixture.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kd::test {
namespace {

// One physics step per frame, so step counts are frame counts.
constexpr float kStep = 0.02f;
// Box2D works in two dimensions, so z never comes out of a step. Bodies are placed on this plane,
// and the tests check that positions and contact points still carry it afterwards.
constexpr float kPlaneZ = -0.5f;

// Remembers every contact callback its object receives.
class ContactLog : public Component {
public:
    void onTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().tag()); }
    // Notes are taken during the callback because the bodies move on afterwards. By the time a
    // test reads the log, frames later, the live transform no longer tells where the contact
    // happened. Index i in collisions, tags and positions belongs to the same contact, so the
    // three must be filled together.
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        tags.push_back(c.tag());
        positions.push_back(transform().position());
    }
    std::vector<std::string> triggers;
    std::vector<Collision> collisions;
    std::vector<std::string> tags;
    std::vector<Vec3> positions; // this object's, when each collision was reported
};

// Tests build their scene in screen(), advance it with frames(), then read the components. Those
// that loop over cases call SetUp() again for each one, which gives a fresh world and leaves
// object pointers of the earlier case dangling, so each case must fetch its own.
class Physics : public EngineFixture {
protected:
    void SetUp() override {
        // The engine holds a raw pointer to the backend, so it has to go before the backend is
        // replaced. This order matters on repeated calls from inside a test as well as on the
        // first.
        engine.reset();
        // A fixed frame step equal to kStep is what lets the tests turn frame counts into
        // distances: a speed of 5 over 10 frames covers 5 · 10 · 0.02 = 1 unit.
        backend = makeHeadlessBackend(HeadlessBackendDef{.frameStep = kStep, .render = false}, backendLog);
        engine = std::make_unique<Engine>(EngineDef{.backend = backend.get(), .echoLog = false});
    }

    // Both drags are zeroed so that a free ball keeps its speed exactly and its position can be
    // worked out by hand; tests about damping set their own values later. The bullet flag asks
    // Box2D for continuous collision against other moving bodies too, which it otherwise keeps to
    // static ones.
    static GameObject* ball(Engine& e, const std::string& tag, Vec2 at, float radius = 0.3f, float mass = 1.0f) {
        GameObject* o = e.createObject(tag);
        o->setTag(tag);
        o->transform().setPosition(Vec3{at, kPlaneZ});
        o->addComponent<CircleCollider>()->setRadius(radius);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setMass(mass);
        rb->setDrag(0.0f);
        rb->setAngularDrag(0.0f);
        rb->setBullet(true);
        return o;
    }

    // Without a Rigidbody the collider is static: it stops balls and is never pushed. A test that
    // wants a movable board adds a Rigidbody to the result.
    static GameObject* wall(Engine& e, const std::string& tag, Vec2 at, Vec2 size, bool trigger = false) {
        GameObject* o = e.createObject(tag);
        o->setTag(tag);
        o->transform().setPosition(Vec3{at, kPlaneZ});
        auto* box = o->addComponent<BoxCollider>();
        box->setSize(Vec3{size, 1.0f});
        box->setTrigger(trigger);
        return o;
    }

    // The component is dereferenced unchecked, so this is only for objects that have a Rigidbody,
    // such as those from ball(); one fresh from wall() has none.
    static Rigidbody& body(GameObject* o) { return *o->getComponent<Rigidbody>(); }
    static Vec3 pos(GameObject* o) { return o->transform().position(); }
};

// --- rigid bodies -----------------------------------------------------------------------------------

TEST_F(Physics, ImpulseGivesVelocityImpulseOverMassBeforeAndAfterTheBodyExists) {
    // The expected velocity is impulse / mass: for mass 0.5 it is (6, −3), for mass 2.5 it is
    // (1.2, −0.6). The early ball of mass 0.5 therefore ends its single step at −6 + 6 · 0.02 =
    // −5.88.
    const float masses[] = {0.5f, 1.0f, 2.5f};
    const Vec3 impulse{3.0f, -1.5f, 0.0f};
    std::vector<GameObject*> early, late;
    screen([&](Engine& e) {
        for (int i = 0; i < 3; ++i) {
            early.push_back(ball(e, "early", Vec2{-6.0f, 3.0f * static_cast<float>(i)}, 0.3f, masses[i]));
            late.push_back(ball(e, "late", Vec2{6.0f, 3.0f * static_cast<float>(i)}, 0.3f, masses[i]));
            // No step has run yet: the world has no body for it.
            body(early.back()).addForce(impulse, ForceMode::Impulse);
        }
    });
    frames(1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(masses[i]);
        const Vec3 expected = impulse / masses[i];
        // The late ball already has a body, and its velocity is read with no step in between, so
        // the impulse must show at once and not only after the next frame.
        body(late[i]).addForce(impulse, ForceMode::Impulse);
        EXPECT_NEAR(body(early[i]).velocity().x, expected.x, 1e-4f);
        EXPECT_NEAR(body(early[i]).velocity().y, expected.y, 1e-4f);
        EXPECT_NEAR(body(late[i]).velocity().x, expected.x, 1e-4f);
        EXPECT_NEAR(body(late[i]).velocity().y, expected.y, 1e-4f);
        // The one step moved the early ball by v·dt.
        EXPECT_NEAR(pos(early[i]).x, -6.0f + expected.x * kStep, 1e-4f);
    }
}

// Inertia has to come from the shape after scaling. A disc under uneven scale takes the larger of
// x and y: radius 0.4 at scale (2, 1.5) becomes 0.8, giving 0.5 · 0.8² = 0.32 per unit mass and a
// spin of 0.6 / (2 · 0.32) = 0.9375. A box uses (w² + h²) / 12, so 1×2 scaled by (3, 0.5) counts
// as 3×1 and spins at 0.36.
TEST_F(Physics, AngularImpulseFollowsTheInertiaOfTheScaledFirstCollider) {
    struct Case {
        const char* name;
        bool circle;
        Vec3 size; // radius in x for a circle
        Vec3 scale;
        float inertiaPerMass;
    };
    const Case cases[] = {
        {"disc", true, Vec3{0.4f}, Vec3{1.0f}, 0.5f * 0.4f * 0.4f},
        {"scaled disc", true, Vec3{0.4f}, Vec3{2.0f, 1.5f, 1.0f}, 0.5f * 0.8f * 0.8f},
        {"box", false, Vec3{1.0f, 2.0f, 1.0f}, Vec3{1.0f}, (1.0f + 4.0f) / 12.0f},
        {"scaled box", false, Vec3{1.0f, 2.0f, 1.0f}, Vec3{3.0f, 0.5f, 1.0f}, (9.0f + 1.0f) / 12.0f},
    };
    constexpr float kMass = 2.0f;
    constexpr float kAngularImpulse = 0.6f;
    std::vector<Rigidbody*> bodies;
    screen([&](Engine& e) {
        float x = -8.0f;
        for (const Case& c : cases) {
            GameObject* o = e.createObject(c.name);
            // The x advances before use, so the shapes stand at −4, 0, 4 and 8. Even the box that
            // is 3 wide touches no neighbour, and no contact disturbs the spin.
            o->transform().setPosition(Vec3{x += 4.0f, 0.0f, kPlaneZ});
            o->transform().setLocalScale(c.scale);
            if (c.circle)
                o->addComponent<CircleCollider>()->setRadius(c.size.x);
            else
                o->addComponent<BoxCollider>()->setSize(c.size);
            auto* rb = o->addComponent<Rigidbody>();
            rb->setMass(kMass);
            rb->setAngularDrag(0.0f);
            bodies.push_back(rb);
        }
    });
    frames(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        bodies[i]->addTorque(kAngularImpulse, ForceMode::Impulse);
        EXPECT_NEAR(bodies[i]->angularVelocity().z, kAngularImpulse / (kMass * cases[i].inertiaPerMass), 1e-3f);
    }
}

TEST_F(Physics, DragAndAngularDragSlowABodyAsBox2DDampingDoes) {
    struct Case {
        float drag;
        float angularDrag;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.8f, 0.05f}, {3.0f, 2.0f}};
    std::vector<Rigidbody*> bodies;
    screen([&](Engine& e) {
        float y = -6.0f;
        for (const Case& c : cases) {
            // The balls run along separate rows at y −2, 2 and 6, so they never meet and damping
            // alone changes their speed.
            Rigidbody& rb = body(ball(e, "ball", Vec2{-8.0f, y += 4.0f}));
            rb.setDrag(c.drag);
            rb.setAngularDrag(c.angularDrag);
            rb.setVelocity(Vec3{10.0f, 0.0f, 0.0f});
            rb.setAngularVelocity(Vec3{0.0f, 0.0f, 4.0f});
            bodies.push_back(&rb);
        }
    });
    constexpr int kSteps = 25;
    frames(kSteps);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The factor compounds once per step, so the number of steps matters and not just the time
        // passed. With drag 0.8 the speed is 10 / 1.016^25 ≈ 6.72, and with drag 3 it is 10 /
        // 1.06^25 ≈ 2.33. Zero drag divides by 1 and keeps the full 10.
        SCOPED_TRACE(i);
        // Box2D damps each step by 1 / (1 + dt·c).
        const auto damped = [](float v0, float c) { return v0 / std::pow(1.0f + kStep * c, float(kSteps)); };
        EXPECT_NEAR(bodies[i]->velocity().x, damped(10.0f, cases[i].drag), 1e-3f);
        EXPECT_NEAR(bodies[i]->angularVelocity().z, damped(4.0f, cases[i].angularDrag), 1e-3f);
    }
}

TEST_F(Physics, ABodyStoppedByDragFallsAsleep) {
    GameObject* b = nullptr;
    screen([&](Engine& e) {
        b = ball(e, "ball", Vec2{0.0f});
        body(b).setDrag(5.0f);
        body(b).setVelocity(Vec3{4.0f, 0.0f, 0.0f});
    });
    // Two steps leave the ball at 4 / 1.1² ≈ 3.3, plainly still moving. This rules out a body that
    // merely starts out reported as asleep.
    frames(2);
    EXPECT_FALSE(body(b).isSleeping());
    // At a factor of 1 / 1.1 per step the speed is under 0.01 after about 63 steps. The rest of
    // the 200 leaves over two seconds at near standstill, since Box2D lets a body sleep only after
    // it has been slow for a while.
    frames(200);
    EXPECT_TRUE(body(b).isSleeping());
    body(b).addForce(Vec3{1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // No frame runs between the impulse and this check, so the impulse itself must wake the body.
    EXPECT_FALSE(body(b).isSleeping());
}

// --- fast balls -------------------------------------------------------------------------------------

TEST_F(Physics, AFastBulletBallNeverPassesAThinWallAPostOrAThinMovingBoard) {
    enum class Target { Wall, Post, Board };
    // At speed 90 the ball covers 1.8 units in a step, many times the wall's 0.04 thickness and
    // its own 0.3 diameter, so testing positions only at the end of steps would miss the hit. At
    // speed 10 it covers 0.2 a step and arrives after about 30 of the 60 frames, so the slowest
    // case reaches the target too.
    const float speeds[] = {10.0f, 30.0f, 60.0f, 75.0f, 90.0f};
    for (Target target : {Target::Wall, Target::Post, Target::Board}) {
        for (float speed : speeds) {
            SCOPED_TRACE(::testing::Message() << "target " << int(target) << " speed " << speed);
            SetUp();
            GameObject* b = nullptr;
            GameObject* obstacle = nullptr;
            screen([&](Engine& e) {
                b = ball(e, "Ball", Vec2{-6.0f, 0.0f}, 0.15f);
                body(b).setVelocity(Vec3{speed, 0.0f, 0.0f});
                if (target == Target::Post) {
                    obstacle = e.createObject("post");
                    obstacle->transform().setPosition(Vec3{0.0f, 0.0f, kPlaneZ});
                    obstacle->addComponent<CircleCollider>()->setRadius(0.08f);
                } else {
                    obstacle = wall(e, "wall", Vec2{0.0f}, Vec2{0.04f, 6.0f});
                    // The Rigidbody turns the static wall into a moving body. This is the case
                    // that depends on the ball being a bullet, because Box2D does not sweep
                    // ordinary moving bodies against each other.
                    if (target == Target::Board) obstacle->addComponent<Rigidbody>()->setMass(50.0f);
                }
            });
            for (int i = 0; i < 60; ++i) {
                frames(1);
                // The comparison uses the obstacle's current x because the board is pushed along
                // by the hit. Checking after each frame also catches a ball that slipped through
                // and came back.
                ASSERT_LT(pos(b).x, pos(obstacle).x) << "frame " << i;
            }
        }
    }
}

// --- contacts ---------------------------------------------------------------------------------------

TEST_F(Physics, ABallEnteringATriggerIsReportedOnceToBothSidesAndIsNotStopped) {
    GameObject *b = nullptr, *goal = nullptr;
    screen([&](Engine& e) {
        b = ball(e, "Ball", Vec2{-4.0f, 0.0f});
        body(b).setVelocity(Vec3{6.0f, 0.0f, 0.0f});
        goal = wall(e, "GoalTrigger", Vec2{0.0f}, Vec2{1.0f, 2.0f}, true);
        b->addComponent<ContactLog>();
        goal->addComponent<ContactLog>();
    });
    // The ball starts to overlap the trigger at x −0.8 and leaves it at 0.8, then ends near −4 + 6
    // · 2 = 8. It spends many steps inside, so a single entry in each log shows that only the
    // start of the overlap is reported.
    frames(100);
    const auto& ballLog = *b->getComponent<ContactLog>();
    const auto& goalLog = *goal->getComponent<ContactLog>();
    EXPECT_EQ(ballLog.triggers, std::vector<std::string>{"GoalTrigger"});
    EXPECT_EQ(goalLog.triggers, std::vector<std::string>{"Ball"});
    EXPECT_TRUE(ballLog.collisions.empty());
    EXPECT_TRUE(goalLog.collisions.empty());
    EXPECT_GT(pos(b).x, 5.0f);
}

TEST_F(Physics, OnlyEnabledComponentsHearAboutContacts) {
    GameObject *b = nullptr, *goal = nullptr;
    ContactLog* asleep = nullptr;
    screen([&](Engine& e) {
        b = ball(e, "Ball", Vec2{-2.0f, 0.0f});
        body(b).setVelocity(Vec3{6.0f, 0.0f, 0.0f});
        goal = wall(e, "GoalTrigger", Vec2{0.0f}, Vec2{1.0f, 2.0f}, true);
        b->addComponent<ContactLog>();
        asleep = b->addComponent<ContactLog>();
        // Two logs sit on the same ball and differ only in being enabled, so the filter has to
        // work per component, not per object. getComponent below finds the one added first, which
        // is the enabled one.
        asleep->setEnabled(false);
    });
    frames(30);
    EXPECT_EQ(b->getComponent<ContactLog>()->triggers, std::vector<std::string>{"GoalTrigger"});
    EXPECT_TRUE(asleep->triggers.empty());
}

// Takes the other side out of play as soon as it hears of a contact.
class Spoiler : public Component {
public:
    explicit Spoiler(bool hide) : hide_(hide) {}
    void onTriggerEnter(Collider& other) override {
        // Counted before the other side is taken away, so the total of both counters tells how
        // many deliveries got through.
        ++heard;
        if (hide_)
            other.gameObject().setActive(false);
        else
            other.setEnabled(false);
    }
    int heard = 0;

private:
    bool hide_;
};

// Both sides carry a Spoiler, so whichever is called first removes the other. The dispatcher must
// look again at whether the second side is still active and enabled before calling it: without
// that the total would be 2, and a total of 0 would mean the contact was lost altogether.
TEST_F(Physics, AContactIsNotReportedToASideThatAnEarlierCallbackTookAway) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "other object hidden" : "other collider disabled");
        SetUp();
        Spoiler *fromBall = nullptr, *fromGoal = nullptr;
        screen([&](Engine& e) {
            GameObject* b = ball(e, "Ball", Vec2{-2.0f, 0.0f});
            body(b).setVelocity(Vec3{6.0f, 0.0f, 0.0f});
            GameObject* goal = wall(e, "GoalTrigger", Vec2{0.0f}, Vec2{1.0f, 2.0f}, true);
            fromBall = b->addComponent<Spoiler>(hide);
            fromGoal = goal->addComponent<Spoiler>(hide);
        });
        frames(30);
        // Whichever side Box2D lists first hears it; the other is gone by its turn.
        EXPECT_EQ(fromBall->heard + fromGoal->heard, 1);
    }
}

// Relative velocity is the receiver's own minus the other's, so the two sides see opposite signs:
// a ball at 5 meeting a disc at −3 gets 8, and the disc gets −8. It has to be the speed before the
// collision is resolved, since the impact itself changes the velocities.
TEST_F(Physics, ACollisionTellsEachSideTheOtherTagAndTheApproachVelocity) {
    struct Case {
        const char* name;
        float speed;
        std::optional<float> otherSpeed; // none: a static wall
        float relative;                  // ball minus other, along x
    };
    const Case cases[] = {{"ball into a wall", 8.0f, std::nullopt, 8.0f},
                          {"ball into an oncoming disc", 5.0f, -3.0f, 8.0f},
                          {"ball catching up with a disc", 9.0f, 2.0f, 7.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GameObject *b = nullptr, *other = nullptr;
        screen([&](Engine& e) {
            b = ball(e, "Ball", Vec2{0.0f, 0.0f});
            body(b).setVelocity(Vec3{c.speed, 0.0f, 0.0f});
            if (c.otherSpeed) {
                other = ball(e, "Disc", Vec2{3.0f, 0.0f});
                body(other).setVelocity(Vec3{*c.otherSpeed, 0.0f, 0.0f});
            } else {
                other = wall(e, "Wall", Vec2{3.0f, 0.0f}, Vec2{0.2f, 4.0f});
            }
            b->addComponent<ContactLog>();
            other->addComponent<ContactLog>();
        });
        frames(30);
        const auto& mine = *b->getComponent<ContactLog>();
        const auto& theirs = *other->getComponent<ContactLog>();
        // ASSERT rather than EXPECT, because the lines below index element 0 and would read past
        // the end of an empty vector.
        ASSERT_EQ(mine.collisions.size(), 1u);
        ASSERT_EQ(theirs.collisions.size(), 1u);
        EXPECT_EQ(mine.tags[0], other->tag());
        EXPECT_EQ(theirs.tags[0], "Ball");
        // Each record names the opposite party, never the receiver: the ball's entry points to the
        // other object, and the other's entry to the ball's collider.
        EXPECT_EQ(mine.collisions[0].gameObject, other);
        EXPECT_EQ(theirs.collisions[0].collider, b->getComponent<Collider>());

        const Collision& hit = mine.collisions[0];
        EXPECT_NEAR(hit.relativeVelocity.x, c.relative, 1e-3f);
        EXPECT_NEAR(hit.relativeVelocity.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f); // the other is on +x, so it pushes towards −x
        EXPECT_NEAR(theirs.collisions[0].relativeVelocity.x, -c.relative, 1e-3f);
        EXPECT_NEAR(theirs.collisions[0].normal.x, 1.0f, 1e-4f);
        // The point lies where the two surfaces meet, between the centres.
        EXPECT_GT(hit.point.x, mine.positions[0].x);
        // The recorded positions are compared, not the current ones, because by now the bodies
        // have moved for several more frames.
        EXPECT_LT(hit.point.x, theirs.positions[0].x);
        EXPECT_EQ(theirs.collisions[0].point, hit.point);
        EXPECT_FLOAT_EQ(hit.point.z, kPlaneZ);
    }
}

TEST_F(Physics, ABodyStopsWhereItsScaledTurnedShapeMeetsAWall) {
    struct Case {
        const char* name;
        bool circle;
        float size;
        float scale;
        float turnDegrees;
        float reach; // from the centre to the wall side
    };
    // A square of side 0.5 turned by 45 degrees meets the wall with a corner, which lies 0.25 · √2
    // ≈ 0.354 from the centre instead of 0.25.
    const float halfDiagonal = 0.25f * std::sqrt(2.0f);
    const Case cases[] = {
        {"disc", true, 0.3f, 1.0f, 0.0f, 0.3f},
        {"scaled disc", true, 0.25f, 2.0f, 0.0f, 0.5f},
        {"scaled box", false, 1.0f, 0.5f, 0.0f, 0.25f},
        {"box turned 45 degrees", false, 0.5f, 1.0f, 45.0f, halfDiagonal},
    };
    // The wall is centred at 3 and 0.2 thick, so its near side is at 2.9. The scaled disc, for
    // one, reaches 0.25 · 2 = 0.5 and stops at 2.4.
    constexpr float kWallFace = 2.9f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GameObject* o = nullptr;
        screen([&](Engine& e) {
            wall(e, "Wall", Vec2{3.0f, 0.0f}, Vec2{0.2f, 6.0f});
            o = e.createObject("mover");
            o->transform().setPosition(Vec3{0.0f, 0.0f, kPlaneZ});
            o->transform().setLocalScale(Vec3{c.scale, c.scale, 1.0f});
            o->transform().setEulerAngles(Vec3{0.0f, 0.0f, c.turnDegrees});
            if (c.circle)
                o->addComponent<CircleCollider>()->setRadius(c.size);
            else
                o->addComponent<BoxCollider>()->setSize(Vec3{c.size, c.size, 1.0f});
            auto* rb = o->addComponent<Rigidbody>();
            // Without this the turned box would tip from its corner onto a flat side on impact and
            // come to rest nearer the wall than its diagonal.
            rb->setFreezeRotation(true);
            rb->setVelocity(Vec3{4.0f, 0.0f, 0.0f});
        });
        frames(60);
        // The tolerance leaves room for the small gap or overlap Box2D allows between touching
        // shapes.
        EXPECT_NEAR(pos(o).x, kWallFace - c.reach, 0.02f);
    }
}

TEST_F(Physics, DisablingAColliderOrHidingAnObjectTakesItOutOfTheWorld) {
    enum class Off { Collider, Object };
    for (Off off : {Off::Collider, Off::Object}) {
        SCOPED_TRACE(int(off));
        SetUp();
        GameObject *b = nullptr, *w = nullptr;
        screen([&](Engine& e) {
            b = ball(e, "Ball", Vec2{0.0f, 0.0f});
            body(b).setVelocity(Vec3{6.0f, 0.0f, 0.0f});
            w = wall(e, "Wall", Vec2{3.0f, 0.0f}, Vec2{0.2f, 4.0f});
            b->addComponent<ContactLog>();
        });
        // Five frames put both bodies into the world and the ball at x 0.6, still short of the
        // wall. The switch-off therefore has to remove an existing body, not just keep one from
        // being made.
        frames(5);
        if (off == Off::Collider)
            w->getComponent<BoxCollider>()->setEnabled(false);
        else
            w->setActive(false);
        frames(60);
        EXPECT_GT(pos(b).x, 5.0f);
        EXPECT_TRUE(b->getComponent<ContactLog>()->collisions.empty());
        // Back on, it stops the ball again on its way back.
        if (off == Off::Collider)
            w->getComponent<BoxCollider>()->setEnabled(true);
        else
            w->setActive(true);
        body(b).setVelocity(Vec3{-6.0f, 0.0f, 0.0f});
        frames(60);
        // The ball now comes from the far side, so it rests against the face at 3.1, its centre
        // one radius further out. A single "Wall" tag shows that the first pass left no contact
        // behind.
        EXPECT_NEAR(pos(b).x, 3.1f + 0.3f, 0.02f);
        EXPECT_EQ(b->getComponent<ContactLog>()->tags, std::vector<std::string>{"Wall"});
    }
}

TEST_F(Physics, ATriggerSwitchedOffAndOnAroundARestingBallReportsItAgain) {
    GameObject *b = nullptr, *zone = nullptr;
    screen([&](Engine& e) {
        b = ball(e, "Ball", Vec2{0.0f, 0.0f});
        zone = wall(e, "Zone", Vec2{0.0f}, Vec2{20.0f, 20.0f}, true);
        zone->addComponent<ContactLog>();
    });
    frames(60);
    // The ball has to be asleep for the test to mean anything: the second report must come from
    // the trigger's return alone, with no movement to bring the overlap to notice.
    ASSERT_TRUE(body(b).isSleeping());
    auto* trigger = zone->getComponent<BoxCollider>();
    trigger->setEnabled(false);
    frames(3);
    trigger->setEnabled(true);
    frames(3);
    EXPECT_EQ(zone->getComponent<ContactLog>()->triggers, (std::vector<std::string>{"Ball", "Ball"}));
}

TEST_F(Physics, AHiddenBodyStaysPutAndMovesAgainWhenShown) {
    GameObject* b = nullptr;
    screen([&](Engine& e) {
        b = ball(e, "Ball", Vec2{0.0f, 0.0f});
        body(b).setVelocity(Vec3{5.0f, 0.0f, 0.0f});
    });
    frames(5);
    b->setActive(false);
    const Vec3 hiddenAt = pos(b);
    frames(20);
    // Exact equality, with no tolerance: a hidden body must not have its position written at all.
    EXPECT_EQ(pos(b), hiddenAt);
    b->setActive(true);
    // Velocity is set afresh so that the distance below does not depend on whether hiding keeps
    // the old speed.
    body(b).setVelocity(Vec3{5.0f, 0.0f, 0.0f});
    frames(10);
    EXPECT_NEAR(pos(b).x, hiddenAt.x + 10 * 5.0f * kStep, 1e-3f);
}

TEST_F(Physics, TimeScaleZeroFreezesBodiesAndContacts) {
    GameObject* b = nullptr;
    screen([&](Engine& e) {
        b = ball(e, "Ball", Vec2{0.0f, 0.0f});
        body(b).setVelocity(Vec3{8.0f, 0.0f, 0.0f});
        // The near side of the wall is at 0.4 and the ball's edge at 0.3. At speed 8 a step covers
        // 0.16, so even one step slipping through at time scale zero would move the ball and make
        // contact.
        wall(e, "Wall", Vec2{0.5f, 0.0f}, Vec2{0.2f, 4.0f});
        b->addComponent<ContactLog>();
    });
    engine->time().timeScale = 0.0f;
    frames(30);
    EXPECT_EQ(pos(b), (Vec3{0.0f, 0.0f, kPlaneZ}));
    EXPECT_TRUE(b->getComponent<ContactLog>()->collisions.empty());
}

// --- transforms set by code -------------------------------------------------------------------------

TEST_F(Physics, ATransformSetByCodeMovesTheBodyBeforeTheNextStep) {
    GameObject *still = nullptr, *moving = nullptr;
    screen([&](Engine& e) {
        still = ball(e, "still", Vec2{0.0f, 0.0f});
        moving = ball(e, "moving", Vec2{0.0f, 4.0f});
        body(moving).setVelocity(Vec3{1.0f, 0.0f, 0.0f});
    });
    frames(3);
    // The z differs from the plane on purpose: Box2D holds no z, so it must survive the step from
    // the transform itself.
    still->transform().setPosition(Vec3{3.0f, 2.0f, -0.75f});
    moving->transform().setPosition(Vec3{-5.0f, 5.0f, kPlaneZ});
    frames(1);
    EXPECT_EQ(pos(still), (Vec3{3.0f, 2.0f, -0.75f}));
    // Teleported with its velocity kept.
    EXPECT_NEAR(pos(moving).x, -5.0f + 1.0f * kStep, 1e-5f);
    EXPECT_FLOAT_EQ(pos(moving).y, 5.0f);
    EXPECT_FLOAT_EQ(pos(moving).z, kPlaneZ);
}

TEST_F(Physics, AStaticWallMovedByCodeStopsTheBallAtItsNewPlace) {
    GameObject *b = nullptr, *w = nullptr;
    screen([&](Engine& e) {
        b = ball(e, "Ball", Vec2{0.0f, 0.0f});
        body(b).setVelocity(Vec3{5.0f, 0.0f, 0.0f});
        w = wall(e, "Wall", Vec2{0.0f, 10.0f}, Vec2{0.2f, 4.0f});
    });
    frames(1);
    // The wall was first settled far off the ball's path, at y 10. A static body does not move by
    // itself, so the new transform has to be carried into the world or the ball would run straight
    // past x 2.
    w->transform().setPosition(Vec3{2.0f, 0.0f, kPlaneZ});
    frames(60);
    EXPECT_NEAR(pos(b).x, 1.9f - 0.3f, 0.02f);
}

// Scaling a parent after the wall's body settled reaches the wall's shape, not only its place.
TEST_F(Physics, AWallGrownThroughItsParentStopsTheBallAtItsNewEdge) {
    GameObject *b = nullptr, *holder = nullptr;
    screen([&](Engine& e) {
        b = ball(e, "Ball", Vec2{-6.0f, 0.0f});
        holder = e.createObject("Holder");
        GameObject* w = wall(e, "Wall", Vec2{0.0f, 0.0f}, Vec2{1.0f, 4.0f});
        w->setParent(holder);
    });
    frames(5);
    // The wall's centre stays at 0 while its width grows from 1 to 3, so a check for changed
    // positions alone would see nothing. With the old shape the ball would stop at −0.8; with the
    // new one it stops at −1.8.
    holder->transform().setLocalScale(Vec3{3.0f, 1.0f, 1.0f});
    body(b).setVelocity(Vec3{5.0f, 0.0f, 0.0f});
    frames(120);
    EXPECT_NEAR(pos(b).x, -1.5f - 0.3f, 0.02f) << "the wall is 3 wide now";
}

TEST_F(Physics, ASpinningTiltedDiscTurnsAboutZAndKeepsItsTilt) {
    GameObject* disc = nullptr;
    const Quat tilt = glm::angleAxis(glm::half_pi<float>(), Vec3{1.0f, 0.0f, 0.0f});
    screen([&](Engine& e) {
        disc = ball(e, "disc", Vec2{0.0f, 0.0f});
        disc->transform().setRotation(tilt);
        body(disc).setAngularVelocity(Vec3{0.0f, 0.0f, glm::half_pi<float>()});
    });
    frames(50); // one second: a quarter turn
    // The turn multiplies from the left, meaning about the world's z and on top of the tilt. The
    // body knows only an angle about z, so writing just that angle back would lay the disc flat.
    const Quat expected = glm::angleAxis(glm::half_pi<float>(), Vec3{0.0f, 0.0f, 1.0f}) * tilt;
    // Rotated axes are compared instead of the quaternions because q and −q stand for the same
    // rotation.
    for (const Vec3& axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
        const Vec3 got = disc->transform().rotation() * axis;
        const Vec3 want = expected * axis;
        EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-3f) << axis.x << axis.y << axis.z;
    }
}

TEST_F(Physics, DestroyedObjectsLeaveTheWorld) {
    GameObject* b = nullptr;
    screen([&](Engine& e) {
        b = ball(e, "Ball", Vec2{0.0f, 0.0f});
        wall(e, "Wall", Vec2{3.0f, 0.0f}, Vec2{0.2f, 4.0f});
    });
    frames(1);
    // The static wall counts as a body too, hence two before and one after.
    EXPECT_EQ(engine->physics().bodyCount(), 2);
    engine->destroy(b);
    frames(2);
    EXPECT_EQ(engine->physics().bodyCount(), 1);
}

// --- ray casts --------------------------------------------------------------------------------------

class Raycast : public Physics {
protected:
    // Most targets have a spot of their own in x and y, so a ray along z meets only what its case
    // is about. The exceptions are the pairs stacked in z: near and far, ghost and back, trigger
    // and solid.
    void SetUp() override {
        Physics::SetUp();
        screen([&](Engine& e) {
            box(e, "button", Vec3{4.0f, 2.0f, -1.0f}, Vec3{2.0f, 1.0f, 0.5f});
            GameObject* disc = e.createObject("disc");
            disc->transform().setPosition(Vec3{-3.0f, 0.0f, -0.5f});
            auto* circle = disc->addComponent<CircleCollider>();
            circle->setRadius(0.5f);
            circle->setDepth(0.2f);
            GameObject* big = e.createObject("scaled disc");
            big->transform().setPosition(Vec3{-8.0f, 8.0f, -0.5f});
            // The radius follows the larger of the x and y scales, 0.5 · 2 = 1, and the depth
            // follows z, 0.2 · 3 = 0.6, so the front cap is at z −0.8. The ray aimed 0.9 from the
            // centre would miss if the y scale of 1.5 were used.
            big->transform().setLocalScale(Vec3{2.0f, 1.5f, 3.0f});
            auto* bigCircle = big->addComponent<CircleCollider>();
            bigCircle->setRadius(0.5f);
            bigCircle->setDepth(0.2f);
            // Made far one first, so creation order cannot pass for distance order.
            box(e, "far", Vec3{0.0f, -4.0f, 0.0f}, Vec3{1.0f});
            box(e, "near", Vec3{0.0f, -4.0f, -2.0f}, Vec3{1.0f});
            box(e, "ghost", Vec3{4.0f, -4.0f, -2.0f}, Vec3{1.0f})->getComponent<BoxCollider>()->setEnabled(false);
            box(e, "back", Vec3{4.0f, -4.0f, 0.0f}, Vec3{1.0f});
            box(e, "trigger", Vec3{-4.0f, -4.0f, -2.0f}, Vec3{1.0f})->getComponent<BoxCollider>()->setTrigger(true);
            box(e, "solid", Vec3{-4.0f, -4.0f, 0.0f}, Vec3{1.0f});
            // Both rays at this box lie inside the upright rectangle around it, which reaches
            // about 0.78 each way. The offset (0.5, 0.5) runs along the long side and hits; (0.5,
            // −0.5) is 0.71 away from that axis, past the half thickness of 0.1, and misses.
            box(e, "turned", Vec3{8.0f, 10.0f, -0.5f}, Vec3{2.0f, 0.2f, 1.0f})
                ->transform()
                .setEulerAngles(Vec3{0.0f, 0.0f, 45.0f});
            GameObject* parent = e.createObject("scaled parent");
            parent->transform().setPosition(Vec3{0.0f, 6.0f, -0.5f});
            parent->transform().setLocalScale(Vec3{2.0f, 2.0f, 1.0f});
            box(e, "scaled child", Vec3{0.0f, 6.0f, -0.5f}, Vec3{1.0f}, parent);
        });
    }

    static GameObject* box(Engine& e, const std::string& name, const Vec3& at, const Vec3& size,
                           GameObject* parent = nullptr) {
        GameObject* o = e.createObject(name, parent);
        // This is a world position even when a parent is given: the scaled child lands on its
        // parent's spot, not at a doubled offset from it.
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
};

TEST_F(Raycast, FindsTheNearestEnabledSolidInThreeDimensions) {
    constexpr Vec3 kDown{0.0f, 0.0f, 1.0f}; // into the screen
    constexpr Vec3 kAlongX{1.0f, 0.0f, 0.0f};
    struct Case {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        const char* hit; // null: nothing
        float distance = 0.0f;
        bool hitTriggers = true;
        float maxDistance = 1e6f;
    };
    // Distances run to the front face: the button is centred at z −1 and 0.5 deep, so from −10 it
    // is −1.25 + 10 = 8.75. A ray that starts inside a box hits at distance 0. The child under a
    // parent scaled by 2 is hit at 0.9 from its centre, where its unscaled half width of 0.5 would
    // be missed.
    const Case cases[] = {
        {"box from in front", {4.0f, 2.0f, -10.0f}, kDown, "button", 8.75f},
        {"just past the box's edge", {5.1f, 2.0f, -10.0f}, kDown, nullptr},
        {"disc from in front", {-3.0f, 0.45f, -10.0f}, kDown, "disc", 9.4f},
        {"disc from the side", {-10.0f, 0.0f, -0.5f}, kAlongX, "disc", 6.5f},
        {"disc scaled by its object", {-8.0f, 8.9f, -10.0f}, kDown, "scaled disc", 9.2f},
        {"beside the disc's depth", {-10.0f, 0.0f, -0.75f}, kAlongX, nullptr},
        {"nearest of two", {0.0f, -4.0f, -10.0f}, kDown, "near", 7.5f},
        {"disabled collider ignored", {4.0f, -4.0f, -10.0f}, kDown, "back", 9.5f},
        {"trigger hit", {-4.0f, -4.0f, -10.0f}, kDown, "trigger", 7.5f},
        {"trigger ignored", {-4.0f, -4.0f, -10.0f}, kDown, "solid", 9.5f, false},
        {"turned box, inside its turned outline", {8.5f, 10.5f, -10.0f}, kDown, "turned", 9.0f},
        {"turned box, outside its turned outline", {8.5f, 9.5f, -10.0f}, kDown, nullptr},
        {"box under a scaled parent", {0.9f, 6.0f, -10.0f}, kDown, "scaled child", 9.0f},
        {"origin inside a box", {4.0f, 2.0f, -1.0f}, kDown, "button", 0.0f},
        {"beyond the distance limit", {4.0f, 2.0f, -10.0f}, kDown, nullptr, 0.0f, true, 5.0f},
        {"box behind the origin", {4.0f, 2.0f, 5.0f}, kDown, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = engine->physics().raycast(Ray{c.origin, c.direction}, c.maxDistance, c.hitTriggers);
        if (!c.hit) {
            // The message dereferences hit only when the expectation fails, which is when there is
            // a hit, because GoogleTest does not evaluate the streamed part on success.
            EXPECT_FALSE(hit) << "hit " << hit->gameObject->name();
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->gameObject->name(), c.hit);
        // Asking for the base type Collider works for boxes and discs alike, so one check covers
        // all the cases.
        EXPECT_EQ(hit->collider, hit->gameObject->getComponent<Collider>());
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::distance(hit->point, c.origin + c.direction * c.distance), 0.0f, 1e-4f);
    }
}

TEST_F(Raycast, ATapOnADiscThroughTheMatchCameraHitsItsCameraFacingCap) {
    GameObject* camObject = engine->createObject("Main Camera");
    camObject->transform().setPosition(Vec3{0.0f, 0.0f, -10.5f});
    const Camera& cam = *camObject->addComponent<Camera>();
    // The aim is a point at the disc's mid-depth, sent to the screen and back as a ray. On its way
    // there the ray first crosses the cap at −0.5 − 0.1 = −0.6, and that is the z expected below.
    const Vec3 screen = cam.worldToScreenPoint(Vec3{-3.0f, 0.2f, -0.5f});
    const auto hit = engine->physics().raycast(cam.screenPointToRay(Vec2{screen}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "disc");
    EXPECT_NEAR(hit->point.z, -0.6f, 1e-4f);
    // Hiding the disc lets the tap through to nothing.
    hit->gameObject->setActive(false);
    EXPECT_FALSE(engine->physics().raycast(cam.screenPointToRay(Vec2{screen})));
}

} // namespace
} // namespace kd::test
