// The Demo screen as a player meets it: its pieces and goals, the camera that frames them, and the
// slingshot control that sends a disc off opposite the drag.

#include "screens/DemoScreen.h"
#include "screens/ScreenFixture.h"
#include "units/DemoFlick.h"

#include "engine/Camera.h"
#include "engine/Physics.h"

#include <cmath>
#include <string>

namespace kd::test {
namespace {

// Opens the Demo screen afresh for each test, then checks its layout, its camera and its flick
// control. The tests act on the screen either through pointer events, as a player would, or by
// pushing a rigid body directly, then step the engine and read back positions, speeds, the aim
// arrow and the count of "kick" sounds. Queued pointer events are followed by a frame before their
// effect is read. The parameterised drag cases build on the same fixture, so they too start from
// the untouched layout.
class DemoScreen : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        open(screens::kDemo);
    }
    GameObject& disc(const std::string& name) {
        GameObject* o = engine->find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Drops z, since the pieces share one plane and a flick is judged in x and y alone.
    static Vec2 at(const GameObject& o) { return Vec2{o.transform().position()}; }
};

TEST_F(DemoScreen, TheLoadingScreenComesFirstAndTheMenuSecond) {
    // Fatal, because the two lines below index the list.
    ASSERT_GE(engine->screenNames().size(), 2u);
    EXPECT_EQ(engine->screenNames()[0], screens::kLoading);
    EXPECT_EQ(engine->screenNames()[1], "_Menu");
}

TEST_F(DemoScreen, HasFiveDiscsASideOneBallAndFourPostsOnTheirPlaces) {
    const art::PitchFrame frame;
    const struct {
        const char* tag;
        std::size_t count;
    } kCases[] = {{"Player", 5}, {"Opponent", 5}, {"ball", 1}, {"gatePost", 4}};
    // A piece with a missing or misspelt tag shows up here as a wrong count. The loops below would
    // simply skip it.
    for (const auto& c : kCases) EXPECT_EQ(engine->findGameObjectsWithTag(c.tag).size(), c.count) << c.tag;

    for (const char* tag : {"Player", "Opponent", "ball"}) {
        for (GameObject* o : engine->findGameObjectsWithTag(tag)) {
            const Vec3 p = o->transform().position();
            EXPECT_FLOAT_EQ(p.z, pitch::kPieceZ) << o->name();
            EXPECT_GT(p.x, frame.minX) << o->name();
            EXPECT_LT(p.x, frame.maxX) << o->name();
            EXPECT_GT(p.y, frame.minY) << o->name();
            EXPECT_LT(p.y, frame.maxY) << o->name();
            EXPECT_NE(o->getComponent<Rigidbody>(), nullptr) << o->name();
            EXPECT_NE(o->getComponent<CircleCollider>(), nullptr) << o->name();
        }
    }
    // Each side keeps to its own half at the start.
    for (GameObject* o : engine->findGameObjectsWithTag("Player")) EXPECT_LT(o->transform().position().x, 0.0f);
    for (GameObject* o : engine->findGameObjectsWithTag("Opponent")) EXPECT_GT(o->transform().position().x, 0.0f);
    // Posts stand at the ends of both goal mouths, static.
    for (GameObject* post : engine->findGameObjectsWithTag("gatePost")) {
        const Vec3 p = post->transform().position();
        // The absolute value folds both goals into one check, which relies on the pitch being
        // symmetric about x = 0. The goal mouth is not assumed symmetric in y, so the next line
        // compares with each end by itself.
        EXPECT_NEAR(std::abs(p.x), frame.maxX, 1e-4f);
        EXPECT_TRUE(std::abs(p.y - frame.goalMinY) < 1e-4f || std::abs(p.y - frame.goalMaxY) < 1e-4f) << p.y;
        EXPECT_EQ(post->getComponent<Rigidbody>(), nullptr);
    }
}

TEST_F(DemoScreen, CameraLooksDownTheZAxisAndSeesTheWholePitchWithThePointerOnThePiecesPlane) {
    Camera* camera = engine->mainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10.5f);
    EXPECT_NEAR(camera->transform().forward().z, 1.0f, 1e-6f);
    // The rules' pointer follower: depth 10 from the camera is the plane the pieces stand on.
    EXPECT_NEAR(camera->screenToWorldPoint(Vec3{300.0f, 500.0f, 10.0f}).z, pitch::kPieceZ, 1e-5f);

    const art::PitchFrame f;
    // With perspective the corners are the points of the pitch nearest the screen's edges, so if
    // all four fit in the 1280 by 720 view, the rest does too.
    for (const Vec2 corner : {Vec2{f.minX, f.minY}, Vec2{f.maxX, f.minY}, Vec2{f.minX, f.maxY}, Vec2{f.maxX, f.maxY}}) {
        const Vec3 s = camera->worldToScreenPoint(Vec3{corner, 0.0f});
        EXPECT_GT(s.x, 0.0f);
        EXPECT_LT(s.x, 1280.0f);
        EXPECT_GT(s.y, 0.0f);
        EXPECT_LT(s.y, 720.0f);
    }
}

TEST_F(DemoScreen, BallIsABulletAndDiscsSettleWithinAFewSeconds) {
    GameObject* ball = engine->findWithTag("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->getComponent<Rigidbody>()->bullet());
    EXPECT_NE(ball->getComponent<TrailRenderer>(), nullptr);

    GameObject& blue = disc("Blue1");
    frames(1);
    blue.getComponent<Rigidbody>()->addForce(Vec3{15.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    runFor(3.0);
    EXPECT_LT(glm::length(blue.getComponent<Rigidbody>()->velocity()), 0.5f);
}

// A flick is the drag mirrored: the disc leaves in the opposite direction, with a strength that
// stops growing at 3 units of drag; under 0.75 units nothing happens.
struct FlickCase {
    const char* name;
    Vec2 drag;
    // When false, the test wants no movement and no kick sound.
    bool moves;
};

class DemoFlickDrag : public DemoScreen, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(DemoFlickDrag, SendsTheDiscOppositeTheDragOnlyWhenItIsLongEnough) {
    const FlickCase& c = GetParam();
    // The back in the middle of side 1's half has room to move in every direction.
    GameObject& blue = disc("Blue4");
    // The start is read after these frames, so only what the drag causes counts as movement.
    frames(2);
    const Vec2 start = at(blue);
    dragPiece(blue, c.drag);
    runFor(0.5);
    const Vec2 moved = at(blue) - start;
    if (!c.moves) {
        EXPECT_LT(glm::length(moved), 1e-4f);
        EXPECT_EQ(playedCount("kick"), 0);
        // The direction check below would normalise a movement of almost zero length, which has no
        // meaningful direction.
        return;
    }
    EXPECT_GT(glm::length(moved), 1.0f);
    // A dot product of 0.98 allows about 11 degrees between the path and the exact opposite of the
    // drag.
    EXPECT_GT(glm::dot(glm::normalize(moved), -glm::normalize(c.drag)), 0.98f);
    EXPECT_EQ(playedCount("kick"), 1);
}

// The short cases lie under the 0.75 threshold: 0.5 and, for the diagonal, about 0.6. The
// diagonal's x and y add up to 0.85, so it would fail if the length were taken as their sum.
INSTANTIATE_TEST_SUITE_P(Drags, DemoFlickDrag,
                         ::testing::Values(FlickCase{"BackToTheLeft", {-2.0f, 0.0f}, true},
                                           FlickCase{"DownAndLeft", {-1.5f, -1.2f}, true},
                                           FlickCase{"Upwards", {0.3f, 1.5f}, true},
                                           FlickCase{"Short", {-0.5f, 0.0f}, false},
                                           FlickCase{"ShortDiagonal", {0.4f, 0.45f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DemoScreen, FlickSpeedFollowsTheDragUpToThreeUnits) {
    frames(2);
    // Speed straight after the release, before drag has taken anything off.
    const auto flickSpeed = [&](const char* name, float dragLength) {
        GameObject& d = disc(name);
        dragPiece(d, Vec2{-dragLength, 0.0f});
        return glm::length(d.getComponent<Rigidbody>()->velocity());
    };
    // Each reading uses a different disc, so speed left over from one flick can't add to the next.
    const float full = flickSpeed("Blue4", 3.0f);
    const float beyond = flickSpeed("Blue5", 5.5f);
    const float third = flickSpeed("Blue2", 1.0f);
    EXPECT_GT(full, 10.0f) << "a full drag must carry a disc well into the other half";
    EXPECT_NEAR(beyond, full, full * 0.02f);
    // Strength is proportional to the whole drag, not to the part past the threshold: 1 of 3 units
    // gives a third of the speed. Counting from 0.75 would give 0.25 / 2.25, about a ninth, and
    // fail.
    EXPECT_NEAR(third, full / 3.0f, full * 0.02f);
}

TEST_F(DemoScreen, AimArrowShowsWhileDraggingPointsAwayFromThePullAndHidesOnRelease) {
    GameObject& blue = disc("Blue4");
    DemoFlick* flick = blue.getComponent<DemoFlick>();
    ASSERT_NE(flick, nullptr);
    ASSERT_NE(flick->arrow, nullptr);
    frames(2);
    const Vec3 from = blue.transform().position();
    // About 1.8 units long. Times 1.5 it is 2.7, still under the cap of 3; times 4 and times 6 it
    // is well past it, so those two must give equal arrows.
    const Vec2 drag{-1.5f, -1.0f};
    // The pointer is moved onto the disc before the press, so that the drag starts on the piece.
    engine->queueInput(pointer(InputEvent::Kind::MouseMove, screenOf(from)));
    engine->queueInput(pointer(InputEvent::Kind::MouseDown, screenOf(from)));
    frames(1);
    EXPECT_TRUE(flick->aiming());
    EXPECT_FALSE(flick->arrow->enabled()) << "no arrow before the drag is long enough";
    engine->queueInput(pointer(InputEvent::Kind::MouseMove, screenOf(from + Vec3{drag, 0.0f})));
    frames(1);
    ASSERT_TRUE(flick->arrow->enabled());
    const Vec3 pointing = flick->arrow->transform().right();
    EXPECT_GT(glm::dot(Vec2{pointing}, -glm::normalize(drag)), 0.99f);
    // The arrow points along its own x axis, so its x scale stands for its length.
    const float length = flick->arrow->transform().lossyScale().x;

    // Pulling further makes a longer arrow, up to the cap.
    engine->queueInput(pointer(InputEvent::Kind::MouseMove, screenOf(from + Vec3{drag * 1.5f, 0.0f})));
    frames(1);
    const float longer = flick->arrow->transform().lossyScale().x;
    EXPECT_GT(longer, length);
    engine->queueInput(pointer(InputEvent::Kind::MouseMove, screenOf(from + Vec3{drag * 4.0f, 0.0f})));
    frames(1);
    const float capped = flick->arrow->transform().lossyScale().x;
    engine->queueInput(pointer(InputEvent::Kind::MouseMove, screenOf(from + Vec3{drag * 6.0f, 0.0f})));
    frames(1);
    EXPECT_FLOAT_EQ(flick->arrow->transform().lossyScale().x, capped);

    engine->queueInput(pointer(InputEvent::Kind::MouseUp, screenOf(from + Vec3{drag * 6.0f, 0.0f})));
    frames(1);
    EXPECT_FALSE(flick->aiming());
    EXPECT_FALSE(flick->arrow->enabled());
}

TEST_F(DemoScreen, APressBesideEveryDiscFlicksNothing) {
    frames(2);
    // Between two discs of side 1: the drag starts on the grass, not on a piece.
    const Vec3 empty{-8.0f, -1.0f, pitch::kPieceZ};
    std::vector<Vec2> before;
    for (GameObject* o : engine->findGameObjectsWithTag("Player")) before.push_back(at(*o));
    engine->queueInput(pointer(InputEvent::Kind::MouseMove, screenOf(empty)));
    engine->queueInput(pointer(InputEvent::Kind::MouseDown, screenOf(empty)));
    frames(1);
    // A pull of 2.5 units is long enough to flick, so only the starting point can keep the discs
    // still.
    engine->queueInput(pointer(InputEvent::Kind::MouseMove, screenOf(empty + Vec3{-2.5f, 0.0f, 0.0f})));
    frames(1);
    engine->queueInput(pointer(InputEvent::Kind::MouseUp, screenOf(empty + Vec3{-2.5f, 0.0f, 0.0f})));
    runFor(0.5);
    std::size_t i = 0;
    // Relies on both searches returning the discs in the same order. The comparison is exact: even
    // a tiny drift fails.
    for (GameObject* o : engine->findGameObjectsWithTag("Player")) EXPECT_EQ(at(*o), before[i++]) << o->name();
    EXPECT_EQ(playedCount("kick"), 0);
}

TEST_F(DemoScreen, TheBallStaysOnThePitchOrInAGoalAfterAHardShot) {
    GameObject* ball = engine->findWithTag("ball");
    frames(1);
    // Hard enough to bounce off several boards; it must never leave through them.
    ball->getComponent<Rigidbody>()->setVelocity(Vec3{38.0f, 27.0f, 0.0f});
    const art::PitchFrame f;
    // Checked after each frame, since a ball that slipped through a board and came back would look
    // fine at the end.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const Vec2 p = at(*ball);
        ASSERT_GT(p.y, f.minY) << "frame " << i;
        ASSERT_LT(p.y, f.maxY) << "frame " << i;
        // In x the ball may go past the line by the depth of a goal; in y there is no such
        // allowance.
        ASSERT_GT(p.x, f.minX - pitch::kGoalDepth) << "frame " << i;
        ASSERT_LT(p.x, f.maxX + pitch::kGoalDepth) << "frame " << i;
    }
}

} // namespace
} // namespace kd::test
