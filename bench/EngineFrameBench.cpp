// What one frame of the engine costs next to the physics it wraps. The same sixteen moving bodies
// (fifteen discs and the ball, inside the Demo pitch's boards and goals) are run three ways:
//   Frame16/Engine/NoRender       the whole engine frame, headless, nothing drawn
//   Frame16/Engine/Render1280x720 the same with the off-screen software renderer at 1280 × 720
//   Frame16/BareBox2D             a plain b2World holding the same bodies and statics
// and 256 bodies (255 discs with a smaller collider, so that they fit on the pitch, and the ball) two ways:
//   Frame256/Engine/NoRender      the whole engine frame, nothing drawn
//   Frame256/BareBox2D            the same bodies in a plain b2World
// Items are frames of 1/60 s. Physics steps at 0.02 s, so both sides step 50 times per 60 frames
// (the bare world keeps the engine's accumulator). Every two seconds all bodies get a fresh push, so
// the solver always has contacts to resolve instead of a pitch of sleeping discs.

#include "art/GameAssets.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/headless/HeadlessBackend.h"
#include "screens/DemoScreen.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kd {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kStepSeconds = 0.02f;
constexpr int kKickEveryFrames = 120;
constexpr float kKickSpeed = 12.0f;

// The push body `i` gets at kick number `round`: fixed, spread round the compass, different each time.
b2Vec2 kickVelocity(int i, int round) {
    const float angle = 2.39996f * static_cast<float>(i) + 1.1f * static_cast<float>(round);
    return {kKickSpeed * std::cos(angle), kKickSpeed * std::sin(angle)};
}

// A grid of discs over the pitch and the ball beside the middle: 5 × 3 discs of the game's size, or
// 17 × 15 with a collider of kSmallRadius.
struct BenchScene {
    int columns = 5;
    int rows = 3;
    Vec2 first{-11.0f, -6.5f};
    Vec2 spacing{5.5f, 5.5f};
    float radius = 0.0f; // 0 keeps the disc's own
};
constexpr BenchScene kScene16{};
constexpr float kSmallRadius = 0.35f;
constexpr BenchScene kScene256{
    .columns = 17, .rows = 15, .first = {-13.6f, -8.7f}, .spacing = {1.7f, 1.1f}, .radius = kSmallRadius};

void buildBenchScreen(Engine& engine, GameAssets& assets, const BenchScene& scene) {
    const demo::DemoArt art = demo::makeDemoArt(assets);
    pitch::addCamera(engine, art.pitch);
    pitch::addPitch(engine, art.pitch);
    int n = 0;
    for (int row = 0; row < scene.rows; ++row)
        for (int column = 0; column < scene.columns; ++column) {
            const Vec2 at = scene.first + scene.spacing * Vec2{static_cast<float>(column), static_cast<float>(row)};
            GameObject* disc = demo::addDisc(engine, art,
                                             {.name = "Disc" + std::to_string(n),
                                              .tag = n % 2 ? "Opponent" : "Player",
                                              .side = n % 2 ? Side::Two : Side::One,
                                              .at = at});
            if (scene.radius > 0.0f)
                if (auto* circle = disc->getComponent<CircleCollider>()) circle->setRadius(scene.radius);
            ++n;
        }
    pitch::addBall(engine, art.pitch, art.pitch.frame.center() + Vec2{2.7f, 0.0f});
}

struct EngineRun {
    GameAssets assets;
    Log log;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Engine> engine;
    std::vector<Rigidbody*> bodies;
    long frame = 0;

    explicit EngineRun(bool render, const BenchScene& scene = kScene16) {
        log.setEcho(false);
        backend =
            makeHeadlessBackend({.frameStep = kFrameSeconds, .render = render, .width = 1280, .height = 720}, log);
        engine = std::make_unique<Engine>(EngineDef{.backend = backend.get(), .echoLog = false});
        engine->registerScreen("Bench", [this, scene](Engine& e) { buildBenchScreen(e, assets, scene); });
        engine->startOn("Bench");
        for (const auto& o : engine->objects())
            if (auto* rb = o->getComponent<Rigidbody>()) bodies.push_back(rb);
    }

    void frameOnce(bool render) {
        if (frame % kKickEveryFrames == 1) {
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                const b2Vec2 v = kickVelocity(static_cast<int>(i), static_cast<int>(frame / kKickEveryFrames));
                bodies[i]->setVelocity(Vec3{v.x, v.y, 0.0f});
            }
        }
        engine->frame(render);
        ++frame;
    }
};

// A plain Box2D world made from the engine's scene, collider for collider, with the engine's mass,
// damping and iteration settings, stepped with the engine's accumulator.
struct BareWorld {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<b2Body*> bodies;
    double accumulator = 0.0;
    long frame = 0;

    explicit BareWorld(const Engine& engine) {
        for (const auto& o : engine.objects()) {
            const auto* circle = o->getComponent<CircleCollider>();
            const auto* box = o->getComponent<BoxCollider>();
            if (!circle && !box) continue;
            const auto* rb = o->getComponent<Rigidbody>();
            const Vec3 p = o->transform().position();
            b2BodyDef def;
            def.type = rb ? b2_dynamicBody : b2_staticBody;
            def.position.Set(p.x, p.y);
            if (rb) {
                def.linearDamping = rb->drag();
                def.angularDamping = rb->angularDrag();
                def.bullet = rb->bullet();
            }
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fixture;
            const Collider& c = circle ? static_cast<const Collider&>(*circle) : *box;
            fixture.friction = c.friction();
            fixture.restitution = c.restitution();
            fixture.density = 0.0f;
            b2CircleShape disc;
            b2PolygonShape rect;
            if (circle) {
                disc.m_radius = circle->radius();
                fixture.shape = &disc;
            } else {
                rect.SetAsBox(0.5f * box->size().x, 0.5f * box->size().y);
                fixture.shape = &rect;
            }
            body->CreateFixture(&fixture);
            if (rb) {
                b2MassData mass;
                mass.mass = rb->mass();
                mass.center.SetZero();
                mass.I = 0.5f * rb->mass() * disc.m_radius * disc.m_radius;
                body->SetMassData(&mass);
                bodies.push_back(body);
            }
        }
    }

    void frameOnce() {
        if (frame % kKickEveryFrames == 1)
            for (std::size_t i = 0; i < bodies.size(); ++i) {
                bodies[i]->SetLinearVelocity(
                    kickVelocity(static_cast<int>(i), static_cast<int>(frame / kKickEveryFrames)));
                bodies[i]->SetAwake(true);
            }
        accumulator += kFrameSeconds;
        while (accumulator + 1e-9 >= kStepSeconds) {
            world.Step(kStepSeconds, 8, 3);
            accumulator -= kStepSeconds;
        }
        ++frame;
    }
};

void engineNoRender(benchmark::State& state, const BenchScene& scene) {
    EngineRun run(false, scene);
    for (auto _ : state) run.frameOnce(false);
    state.SetItemsProcessed(state.iterations());
    state.counters["bodies"] = static_cast<double>(run.bodies.size());
}

void bareBox2D(benchmark::State& state, const BenchScene& scene) {
    const EngineRun built(false, scene);
    BareWorld bare(*built.engine);
    for (auto _ : state) bare.frameOnce();
    state.SetItemsProcessed(state.iterations());
    state.counters["bodies"] = static_cast<double>(bare.bodies.size());
}

void Frame16_Engine_NoRender(benchmark::State& state) { engineNoRender(state, kScene16); }
void Frame256_Engine_NoRender(benchmark::State& state) { engineNoRender(state, kScene256); }

void Frame16_Engine_Render1280x720(benchmark::State& state) {
    EngineRun run(true);
    for (auto _ : state) run.frameOnce(true);
    state.SetItemsProcessed(state.iterations());
    state.counters["bodies"] = static_cast<double>(run.bodies.size());
}

void Frame16_BareBox2D(benchmark::State& state) { bareBox2D(state, kScene16); }
void Frame256_BareBox2D(benchmark::State& state) { bareBox2D(state, kScene256); }

BENCHMARK(Frame16_Engine_NoRender)->Name("Frame16/Engine/NoRender");
BENCHMARK(Frame16_Engine_Render1280x720)->Name("Frame16/Engine/Render1280x720");
BENCHMARK(Frame16_BareBox2D)->Name("Frame16/BareBox2D");
BENCHMARK(Frame256_Engine_NoRender)->Name("Frame256/Engine/NoRender");
BENCHMARK(Frame256_BareBox2D)->Name("Frame256/BareBox2D");

} // namespace
} // namespace kd
