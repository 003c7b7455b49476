// The camera's mapping between reference-layout pixels (1280 × 720, origin bottom-left) and the world,
// for both projections and for turned cameras; and the match camera's pointer plane.

#include "support/EngineFixture.h"

#include <cmath>
#include <string>

namespace kd::test {
namespace {

// Checks the camera's conversions in both directions against positions worked out by hand, and
// against each other by round trip. The tests get their cameras from the fixture's helper, and
// most run the same checks once in perspective and once in orthographic. Throughout, a screen
// point carries its pixel in x and y and its depth along the view in z, so one Vec3 is enough to
// get back to the world. Tests that make several cameras deactivate each one before making the
// next, because they all share one engine and one tag.
constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;

// The tolerance is absolute and applies to each component separately, so callers choose it by
// unit: looser for pixels, tighter for world units. A failed component is labelled and does not
// stop the others from being checked.
void expectNear(const Vec3& got, const Vec3& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance) << "x";
    EXPECT_NEAR(got.y, want.y, tolerance) << "y";
    EXPECT_NEAR(got.z, want.z, tolerance) << "z";
}

class CameraMapping : public EngineFixture {
protected:
    // Each call adds another object to the same engine instead of reusing the last one. Both the
    // field of view and the orthographic size are set whichever projection is chosen, so the
    // expected values in the tests can rely on 60 degrees and a half-height of 5.
    Camera& camera(const Vec3& at, const Vec3& eulerDegrees = Vec3{0.0f}, bool orthographic = false) {
        GameObject* o = engine->createObject("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition(at);
        o->transform().setEulerAngles(eulerDegrees);
        auto* cam = o->addComponent<Camera>();
        cam->orthographic = orthographic;
        cam->fieldOfView = 60.0f;
        cam->orthographicSize = 5.0f;
        return *cam;
    }
};

TEST_F(CameraMapping, TheMatchCameraPutsDepthTenOnThePlaneOfTheUnits) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera& cam = camera(Vec3{0.0f, 0.0f, -10.5f}, Vec3{0.0f}, ortho);
        // Depth is measured from the camera, not from the world origin: -10.5 + 10 gives z = -0.5.
        expectNear(cam.screenToWorldPoint(Vec3{640.0f, 360.0f, 10.0f}), Vec3{0.0f, 0.0f, -0.5f}, 1e-5f);
        // None of these points has x = 640 or y = 360, so the strict comparisons below never have
        // to settle a point lying on the centre line.
        for (const Vec2 p : {Vec2{0.0f, 0.0f}, Vec2{1280.0f, 720.0f}, Vec2{100.0f, 650.0f}, Vec2{913.0f, 27.0f}}) {
            const Vec3 w = cam.screenToWorldPoint(Vec3{p, 10.0f});
            EXPECT_NEAR(w.z, -0.5f, 1e-5f);
            // Screen right is world +x and screen up is world +y.
            EXPECT_EQ(w.x > 0.0f, p.x > 640.0f);
            EXPECT_EQ(w.y > 0.0f, p.y > 360.0f);
        }
        cam.gameObject().setActive(false);
    }
}

TEST_F(CameraMapping, ACameraThatMakesRoomForTheInsetShowsTheWholeViewAboveIt) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera& cam = camera(Vec3{0.0f, 0.0f, -10.5f}, Vec3{0.0f}, ortho);
        const Vec3 bottomLeft = cam.screenToWorldPoint(Vec3{0.0f, 0.0f, 10.0f});
        const Vec3 topRight = cam.screenToWorldPoint(Vec3{kWidth, kHeight, 10.0f});
        engine->setBottomInset(60.0f);
        // Compared exactly, without a tolerance: until shrinkForInset is set, the inset must not
        // change the result at all.
        EXPECT_EQ(cam.screenToWorldPoint(Vec3{0.0f, 0.0f, 10.0f}), bottomLeft) << "a camera that ignores it";
        cam.shrinkForInset = true;
        // The view's foot stands on the inset, its top stays at the top, and it keeps its shape.
        const float k = (kHeight - 60.0f) / kHeight;
        // With k = 660/720, about 0.917, the old left edge moves in to x = 53.3 and the right edge
        // to 1226.7, while the height runs from 60 to 720. The spare width is split evenly between
        // the two sides.
        expectNear(cam.worldToScreenPoint(bottomLeft), Vec3{640.0f * (1.0f - k), 60.0f, 10.0f}, 1e-3f);
        expectNear(cam.worldToScreenPoint(topRight), Vec3{640.0f * (1.0f + k), kHeight, 10.0f}, 1e-3f);
        // A press lands on what is drawn under it.
        for (const Vec2 p : {Vec2{300.0f, 80.0f}, Vec2{1000.0f, 500.0f}}) {
            const Vec3 w = cam.screenToWorldPoint(Vec3{p, 10.0f});
            expectNear(cam.worldToScreenPoint(w), Vec3{p, 10.0f}, 1e-3f);
            const Ray ray = cam.screenPointToRay(p);
            // Follows the ray to the plane z = w.z. The division is sound because this unturned
            // camera looks along +z, so direction.z is not zero.
            const Vec3 hit = ray.origin + ray.direction * ((w.z - ray.origin.z) / ray.direction.z);
            expectNear(hit, w, 1e-3f);
        }
        // Besides showing that the full view comes back, this clears the inset for the next pass,
        // which uses the same engine.
        engine->setBottomInset(0.0f);
        expectNear(cam.worldToScreenPoint(bottomLeft), Vec3{0.0f, 0.0f, 10.0f}, 1e-3f);
        cam.gameObject().setActive(false);
    }
}

TEST_F(CameraMapping, TheViewEdgesLandOnTheScreenEdges) {
    const float half = std::tan(glm::radians(30.0f)); // half of a 60° field of view
    const float aspect = kWidth / kHeight;
    struct Case {
        const char* name;
        bool ortho;
        Vec3 world;
        Vec3 screen;
    };
    // In perspective the visible half-height grows with depth, about 5.77 at depth 10, whereas in
    // orthographic it stays 5 at any depth. The quarter case lies halfway from the centre to the
    // corner: 640 - 320 = 320 and 360 - 180 = 180.
    const Case cases[] = {
        {"perspective top centre", false, Vec3{0.0f, 10.0f * half, 10.0f}, Vec3{640.0f, kHeight, 10.0f}},
        {"perspective right edge", false, Vec3{10.0f * half * aspect, 0.0f, 10.0f}, Vec3{kWidth, 360.0f, 10.0f}},
        {"perspective bottom left", false, Vec3{-4.0f * half * aspect, -4.0f * half, 4.0f}, Vec3{0.0f, 0.0f, 4.0f}},
        {"orthographic top right", true, Vec3{5.0f * aspect, 5.0f, 30.0f}, Vec3{kWidth, kHeight, 30.0f}},
        {"orthographic quarter", true, Vec3{-2.5f * aspect, -2.5f, 1.0f}, Vec3{320.0f, 180.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& cam = camera(Vec3{0.0f}, Vec3{0.0f}, c.ortho);
        expectNear(cam.worldToScreenPoint(c.world), c.screen, 1e-3f);
        cam.gameObject().setActive(false);
    }
    EXPECT_FLOAT_EQ(camera(Vec3{0.0f}).aspect(), 16.0f / 9.0f);
}

// The tangent of the field of view is kept between calls; a new field of view (a zoom) must still show
// at once, in both directions of the mapping and in the view a renderer reads once a frame.
TEST_F(CameraMapping, ANewFieldOfViewTakesEffectAtOnce) {
    Camera& cam = camera(Vec3{0.0f});
    const Vec3 world{2.0f, 1.0f, 10.0f};
    // One camera is kept for all the angles, so a stale tangent would show. At 90 degrees half is
    // 1, and the point lands at x = 640 + 72 = 712, y = 360 + 36 = 396.
    for (const float degrees : {60.0f, 30.0f, 90.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        cam.fieldOfView = degrees;
        const float half = std::tan(glm::radians(degrees) * 0.5f);
        const Vec3 screen{640.0f + 640.0f * world.x / (world.z * half * kWidth / kHeight),
                          360.0f + 360.0f * world.y / (world.z * half), world.z};
        expectNear(cam.worldToScreenPoint(world), screen, 1e-2f);
        // The projection is fetched again after each change, as it would be for a new frame.
        expectNear(cam.projection().toScreen(world), screen, 1e-2f);
        expectNear(cam.screenToWorldPoint(screen), world, 1e-4f);
    }
}

TEST_F(CameraMapping, ScreenAndWorldPointsRoundTripForTurnedAndMovedCameras) {
    struct Pose {
        const char* name;
        Vec3 at;
        Vec3 euler;
    };
    const Pose poses[] = {
        {"match camera", Vec3{0.0f, 0.0f, -10.5f}, Vec3{0.0f}},
        {"pitched down", Vec3{1.0f, -8.0f, -9.0f}, Vec3{-35.0f, 0.0f, 0.0f}},
        {"turned and rolled", Vec3{-3.0f, 2.0f, -6.0f}, Vec3{10.0f, 40.0f, 15.0f}},
    };
    const Vec3 screens[] = {Vec3{640.0f, 360.0f, 10.0f}, Vec3{12.0f, 700.0f, 3.5f}, Vec3{1100.0f, 90.0f, 42.0f}};
    const Vec3 worlds[] = {Vec3{0.0f, 0.0f, -0.5f}, Vec3{4.0f, -2.0f, 1.0f}, Vec3{-6.0f, 3.0f, 5.0f}};
    for (bool ortho : {false, true}) {
        for (const Pose& pose : poses) {
            SCOPED_TRACE(::testing::Message() << pose.name << (ortho ? " orthographic" : " perspective"));
            Camera& cam = camera(pose.at, pose.euler, ortho);
            // Starting from the screen checks pixels and depth; the loop below starts from the
            // world, so an error in either direction shows in its own units.
            for (const Vec3& s : screens) expectNear(cam.worldToScreenPoint(cam.screenToWorldPoint(s)), s, 2e-3f);
            for (const Vec3& w : worlds) {
                const Vec3 s = cam.worldToScreenPoint(w);
                // An assertion that ends the test, since a point at or behind the camera has no
                // meaningful pixel to return from.
                ASSERT_GT(s.z, 0.0f) << "the point must be in front of the camera";
                expectNear(cam.screenToWorldPoint(s), w, 1e-4f);
            }
            cam.gameObject().setActive(false);
        }
    }
}

TEST_F(CameraMapping, ACameraTurnedAroundSeesMinusXOnItsRight) {
    Camera& cam = camera(Vec3{0.0f}, Vec3{0.0f, 180.0f, 0.0f});
    // Turned by 180 degrees, the camera looks along -z, so z = -5 is at depth 5, and world -x lies
    // to its right, at about x = 765.
    const Vec3 s = cam.worldToScreenPoint(Vec3{-1.0f, 0.0f, -5.0f});
    EXPECT_NEAR(s.z, 5.0f, 1e-5f);
    EXPECT_GT(s.x, 640.0f);
    EXPECT_NEAR(s.y, 360.0f, 1e-3f);
}

TEST_F(CameraMapping, RaysStartAtTheCameraOrTheNearPlaneAndPassThroughThePixel) {
    const Vec2 pixels[] = {Vec2{640.0f, 360.0f}, Vec2{0.0f, 720.0f}, Vec2{1000.0f, 200.0f}};
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera& cam = camera(Vec3{2.0f, 1.0f, -10.5f}, Vec3{-20.0f, 10.0f, 0.0f}, ortho);
        const Transform& t = cam.transform();
        for (const Vec2& p : pixels) {
            const Ray ray = cam.screenPointToRay(p);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Orthographic rays are parallel and differ only in where they start on the near
            // plane; perspective rays share one origin and differ in direction.
            if (ortho) {
                expectNear(ray.direction, t.forward(), 1e-5f);
                EXPECT_NEAR(cam.toView(ray.origin).z, cam.nearClip, 1e-4f);
            } else {
                expectNear(ray.origin, t.position(), 1e-5f);
            }
            // Wherever the ray goes, it stays on the pixel.
            const Vec3 far = ray.origin + ray.direction * 25.0f;
            const Vec3 s = cam.worldToScreenPoint(far);
            EXPECT_NEAR(s.x, p.x, 1e-2f);
            EXPECT_NEAR(s.y, p.y, 1e-2f);
        }
        cam.gameObject().setActive(false);
    }
}

} // namespace
} // namespace kd::test
