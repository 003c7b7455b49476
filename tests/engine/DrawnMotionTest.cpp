// Moving bodies on screen: physics steps at 50 Hz under frames of 60 or 120 Hz, and the picture still
// moves on every frame, while the game goes on reading the stepped transforms.

#include "FakeRenderer.h"
#include "engine/Physics.h"
#include "engine/SceneRenderer.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <memory>
#include <string>

namespace kd::test {
namespace {

constexpr float kPixelsPerUnit = 72.0f; // orthographic size 5 on the 720-pixel-tall layout
constexpr float kStep = 0.02f;
const Color kBodyColor{1, 0, 0, 1}, kMarkColor{0, 1, 0, 1}, kTrailColor{0, 0, 1, 1};

class DrawnMotion : public EngineFixture {
protected:
    // A disc sliding right and turning, with a mark hung one unit above its centre and a trail.
    void build(float frameStep) {
        engine.reset();
        backend = makeHeadlessBackend(HeadlessBackendDef{.frameStep = frameStep, .render = false}, backendLog);
        engine = std::make_unique<Engine>(EngineDef{.backend = backend.get(), .echoLog = false});
        scene = std::make_unique<SceneRenderer>(*engine);
        screen([this](Engine& e) {
            GameObject* eye = e.createObject("Main Camera");
            eye->setTag("MainCamera");
            eye->transform().setPosition({0.0f, 0.0f, -10.5f});
            auto* camera = eye->addComponent<Camera>();
            camera->orthographic = true;
            camera->orthographicSize = 5.0f;

            disc = e.createObject("disc");
            disc->transform().setPosition({-4.0f, 0.0f, -0.5f});
            paint(*disc, kBodyColor);
            disc->addComponent<CircleCollider>()->setRadius(0.5f);
            auto* rb = disc->addComponent<Rigidbody>();
            rb->setDrag(0.0f);
            rb->setAngularDrag(0.0f);
            rb->setVelocity(Vec3{kSpeed, 0.0f, 0.0f});
            rb->setAngularVelocity(Vec3{0.0f, 0.0f, kSpin});
            auto* trail = disc->addComponent<TrailRenderer>();
            trail->startColor = kTrailColor;
            trail->endColor = Color{0, 0, 1, 0};

            GameObject* mark = e.createObject("mark", disc);
            mark->transform().setLocalPosition({0.0f, 1.0f, 0.0f});
            mark->transform().setLocalScale(Vec3{0.2f});
            paint(*mark, kMarkColor);
        });
    }
    static void paint(GameObject& o, const Color& color) {
        auto* r = o.addComponent<MeshRenderer>();
        r->mesh = Mesh::disc(16);
        r->material.color = color;
        r->material.lit = false;
    }

    // One frame run and drawn.
    void frameAndDraw() {
        engine->frame(false);
        scene->render(fake);
    }
    // Where a piece of that colour shows, in world units of the pitch plane.
    Vec2 drawn(const Color& color) const {
        const Vec2 px = FakeRenderer::bounds(fake.trianglesColored(color)).center();
        return (px - Vec2{640.0f, 360.0f}) / kPixelsPerUnit;
    }
    // The middle of the trail's head, in the same units.
    Vec2 trailHead() const {
        const auto head = fake.trianglesColored(kTrailColor);
        EXPECT_FALSE(head.empty());
        if (head.empty()) return Vec2{0.0f};
        const Vec2 px = 0.5f * (head.front().corners[0].position + head.front().corners[1].position);
        return (px - Vec2{640.0f, 360.0f}) / kPixelsPerUnit;
    }

    static constexpr float kSpeed = 3.0f; // units per second
    static constexpr float kSpin = 2.0f;  // radians per second
    GameObject* disc = nullptr;
    FakeRenderer fake;
    std::unique_ptr<SceneRenderer> scene;
};

TEST_F(DrawnMotion, AMovingBodyShowsMovedOnEveryFrameAndTheGameReadsItsSteps) {
    for (const int hertz : {60, 120}) {
        SCOPED_TRACE(std::to_string(hertz) + " Hz");
        const float frameStep = 1.0f / static_cast<float>(hertz);
        build(frameStep);
        frames(3); // the body exists and moves
        frameAndDraw();
        Vec2 last = drawn(kBodyColor);
        float lastTurn = std::atan2(drawn(kMarkColor).x - last.x, drawn(kMarkColor).y - last.y);
        for (int f = 0; f < 30; ++f) {
            SCOPED_TRACE(f);
            frameAndDraw();
            const Vec2 body = drawn(kBodyColor);
            const Vec2 mark = drawn(kMarkColor);
            // As far every frame as the body goes in a frame's time, turning as steadily.
            EXPECT_NEAR(body.x - last.x, kSpeed * frameStep, 1e-3f);
            EXPECT_NEAR(body.y, 0.0f, 1e-4f);
            const float turn = std::atan2(mark.x - body.x, mark.y - body.y);
            EXPECT_NEAR(lastTurn - turn, kSpin * frameStep, 2e-3f) << "clockwise seen as the mark's angle from up";
            EXPECT_NEAR(glm::distance(mark, body), 1.0f, 1e-3f) << "the mark hangs on the drawn body";
            EXPECT_NEAR(glm::distance(trailHead(), body), 0.0f, 1e-3f) << "the trail leaves from the drawn body";

            // The transform moves only with a step, and the picture is never more than a step behind it.
            const float stepped = disc->transform().position().x;
            const float steps = (stepped + 4.0f) / (kSpeed * kStep);
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "the game reads whole steps";
            EXPECT_LE(stepped - body.x, kSpeed * kStep + 1e-4f);
            EXPECT_GE(stepped - body.x, -1e-4f);
            last = body;
            lastTurn = turn;
        }
    }
}

// A body that code puts somewhere shows there at once, not on its way from where the last step left it;
// physics carries it on from there.
TEST_F(DrawnMotion, ABodyPutSomewhereByCodeShowsThereAtOnce) {
    build(1.0f / 60.0f);
    frames(4);
    const Vec3 to{1.0f, 2.0f, -0.5f};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        frameAndDraw();
        disc->transform().setPosition(to + Vec3{0.1f * static_cast<float>(f), 0.0f, 0.0f});
        scene->render(fake);
        EXPECT_NEAR(glm::distance(drawn(kBodyColor), Vec2(disc->transform().position())), 0.0f, 1e-3f);
    }
    frameAndDraw();
    Vec2 last = drawn(kBodyColor);
    for (int f = 0; f < 6; ++f) {
        frameAndDraw();
        EXPECT_NEAR(drawn(kBodyColor).x - last.x, kSpeed / 60.0f, 1e-3f);
        last = drawn(kBodyColor);
    }
}

} // namespace
} // namespace kd::test
