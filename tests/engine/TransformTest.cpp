// Transform versions, which the physics world and followers keep to tell whether anything moved.

#include "support/EngineFixture.h"

namespace kd::test {
namespace {

class Transforms : public EngineFixture {};

TEST_F(Transforms, TheVersionChangesWithEveryMoveOfTheObjectOrAParentAndStaysOtherwise) {
    GameObject *a = nullptr, *b = nullptr, *child = nullptr;
    screen([&](Engine& e) {
        a = e.createObject("a");
        b = e.createObject("b");
        child = e.createObject("child", a);
    });
    // Many changes to one parent and none to the other, so counters that were merely added up could meet.
    for (int i = 0; i < 5; ++i) a->transform().setLocalPosition(Vec3{static_cast<float>(i), 0.0f, 0.0f});
    Transform& t = child->transform();
    // Taken once the parent's five moves are over. The two frames that follow change nothing, so a
    // version that counted frames instead of moves would fail here.
    std::uint64_t seen = t.version();
    frames(2);
    EXPECT_EQ(t.version(), seen) << "nothing moved";

    // The order matters: the fifth move can reach the child only because the fourth put it under
    // b, and the last one detaches it, so from then on neither a nor b is above it.
    const std::vector<std::pair<const char*, std::function<void()>>> moves{
        {"the parent moved",
         [&] {
             a->transform().setLocalPosition(Vec3{9.0f, 0.0f, 0.0f});
         }},
        {"the object turned",
         [&] {
             t.setLocalEulerAngles(Vec3{0.0f, 0.0f, 30.0f});
         }},
        {"the parent was scaled", [&] { a->transform().setLocalScale(Vec3{2.0f}); }},
        {"moved to another parent", [&] { child->setParent(b, false); }},
        {"the new parent moved",
         [&] {
             b->transform().setLocalPosition(Vec3{1.0f, 2.0f, 0.0f});
         }},
        {"moved off every parent", [&] { child->setParent(nullptr); }},
    };
    for (const auto& [what, move] : moves) {
        move();
        EXPECT_NE(t.version(), seen) << what;
        // The next move is measured against the version left by this one, not against the first.
        seen = t.version();
    }
    // a goes from (9, 0, 0) to the origin, which is a real move, but the child left it at the
    // fourth step.
    a->transform().setLocalPosition(Vec3{0.0f});
    EXPECT_EQ(t.version(), seen) << "the former parent no longer counts";
}

TEST_F(Transforms, PointsGoThroughTheChainAndBack) {
    GameObject *parent = nullptr, *child = nullptr;
    screen([&](Engine& e) {
        parent = e.createObject("parent");
        child = e.createObject("child", parent);
    });
    parent->transform().setLocalPosition(Vec3{3.0f, -2.0f, 1.0f});
    parent->transform().setLocalEulerAngles(Vec3{0.0f, 0.0f, 90.0f});
    parent->transform().setLocalScale(Vec3{2.0f, 2.0f, 1.0f});
    child->transform().setLocalPosition(Vec3{1.0f, 0.0f, 0.0f});
    // One unit along the parent's x: scaled to 2, turned to +y, moved by the parent's position.
    const Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 3.0f, 1e-5f);
    EXPECT_NEAR(world.y, 0.0f, 1e-5f);
    EXPECT_NEAR(world.z, 1.0f, 1e-5f);
    // The child's own offset makes (0.5, 0.25, 0) into (1.5, 0.25, 0); the parent scales that to
    // (3, 0.5, 0), turns it to (-0.5, 3, 0) and moves it to (2.5, 1, 1). The w of 1 lets the
    // matrix apply its translation.
    const Vec3 matrix = Vec3(child->transform().localToWorld() * Vec4(0.5f, 0.25f, 0.0f, 1.0f));
    const Vec3 chain = child->transform().transformPoint(Vec3{0.5f, 0.25f, 0.0f});
    EXPECT_NEAR(glm::length(matrix - chain), 0.0f, 1e-5f);
    const Vec3 back = child->transform().inverseTransformPoint(chain);
    EXPECT_NEAR(glm::length(back - Vec3{0.5f, 0.25f, 0.0f}), 0.0f, 1e-5f);
    // setPosition takes a world position, so the parent's chain has to be undone: the local
    // position becomes (4.5, 3.5, -0.5).
    child->transform().setPosition(Vec3{-4.0f, 7.0f, 0.5f});
    EXPECT_NEAR(glm::length(child->transform().position() - Vec3{-4.0f, 7.0f, 0.5f}), 0.0f, 1e-5f);
}

} // namespace
} // namespace kd::test
