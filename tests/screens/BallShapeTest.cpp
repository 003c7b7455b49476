// The match's view is wide, so true perspective stretches whatever stands near its edges. The ball must
// still read as a ball there: its outline on the screen as wide as it is tall, wherever it lies.

#include "core/PrefKeys.h"
#include "core/Tags.h"
#include "engine/FakeRenderer.h"
#include "engine/SceneRenderer.h"
#include "screens/ScreenFixture.h"

#include <algorithm>
#include <limits>
#include <string>

namespace kd::test {
namespace {

class BallShape : public ScreenFixture {
protected:
    // Width over height of what the ball's own picture covers on the screen.
    float outlineAspect() {
        GameObject* ball = engine->findWithTag(tags::kBall);
        const GameObject* body = ball ? ball->findChild("Body") : nullptr;
        EXPECT_NE(body, nullptr);
        const Texture* look = body->getComponent<MeshRenderer>()->material.mainTexture.get();
        SceneRenderer scene(*engine);
        FakeRenderer fake;
        scene.render(fake);
        Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
        for (const FakeRenderer::Triangle& t : fake.triangles()) {
            if (t.texture != look) continue;
            for (const ScreenVertex& v : t.corners) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
        }
        EXPECT_LT(lo.x, hi.x) << "no ball drawn";
        return (hi.x - lo.x) / (hi.y - lo.y);
    }
};

TEST_F(BallShape, TheBallIsRoundAnywhereOnThePitch) {
    struct Spot {
        const char* where;
        Vec2 at;
    };
    const Spot spots[] = {
        {"kick-off", {0.0f, -0.9f}},
        {"against the bottom board", {0.0f, -9.3f}},
        {"against the top board", {0.0f, 7.3f}},
        {"in a bottom corner", {14.8f, -9.3f}},
        {"in a top corner", {-14.8f, 7.3f}},
    };
    prefs->setInt(keys::kGameTime, 3);
    open(screens::kGame);
    frames(1);
    GameObject* ball = engine->findWithTag(tags::kBall);
    ASSERT_NE(ball, nullptr);
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.where);
        ball->transform().setPosition(Vec3{s.at, ball->transform().position().z});
        frames(1);
        EXPECT_NEAR(outlineAspect(), 1.0f, 0.04f);
    }
}

} // namespace
} // namespace kd::test
