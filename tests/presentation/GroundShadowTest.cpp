// A piece's shadow on the ground: on the frames that are drawn it follows the piece's every move and turn;
// it does nothing while the piece stands still, nor on frames that are not drawn.

#include "presentation/GroundShadow.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace kd::test {
namespace {

class Shadows : public EngineFixture {
protected:
    GameObject* piece = nullptr;
    GameObject* shadow = nullptr;

    void SetUp() override {
        // A renderer, so that frames can be drawn; a small one keeps them quick.
        backend =
            makeHeadlessBackend({.frameStep = 1.0f / 60.0f, .render = true, .width = 64, .height = 36}, backendLog);
        engine = std::make_unique<Engine>(EngineDef{.backend = backend.get(), .echoLog = false});
        screen([&](Engine& e) {
            piece = e.createObject("Disc");
            piece->transform().setPosition(Vec3{1.0f, 2.0f, -0.5f});
            shadow = e.createObject("Shadow", piece);
            auto* follow = shadow->addComponent<GroundShadow>();
            follow->offset = Vec2{0.2f, -0.3f};
            follow->height = -0.01f;
        });
    }
    void drawn(int n) { frames(n, true); }
    void expectUnderPiece() const {
        const Vec3 at = piece->transform().position();
        const Vec3 s = shadow->transform().position();
        EXPECT_NEAR(s.x, at.x + 0.2f, 1e-5f);
        EXPECT_NEAR(s.y, at.y - 0.3f, 1e-5f);
        EXPECT_NEAR(s.z, -0.01f, 1e-5f);
        const Quat q = shadow->transform().rotation();
        EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f) << "the shadow never turns";
    }
};

TEST_F(Shadows, FollowEveryMoveAndTurnOfThePieceAtTheirHeight) {
    drawn(1);
    expectUnderPiece();
    piece->transform().setPosition(Vec3{-4.0f, 3.0f, -0.5f});
    piece->transform().setEulerAngles(Vec3{0.0f, 0.0f, 75.0f});
    drawn(1);
    expectUnderPiece();
    piece->transform().setLocalScale(Vec3{2.0f, 2.0f, 1.0f});
    drawn(1);
    expectUnderPiece();
}

TEST_F(Shadows, LeaveTheirTransformAloneWhileThePieceStandsStill) {
    drawn(2);
    const std::uint64_t settled = shadow->transform().version();
    drawn(5);
    EXPECT_EQ(shadow->transform().version(), settled);
    // Something else moved the shadow itself: it goes back under the piece.
    shadow->transform().setPosition(Vec3{9.0f, 9.0f, 9.0f});
    drawn(1);
    expectUnderPiece();
}

TEST_F(Shadows, StayPutOnFramesNotDrawnAndCatchUpOnTheNextDrawnOne) {
    drawn(1);
    const Vec3 at = shadow->transform().localPosition();
    const Quat turn = shadow->transform().localRotation();
    piece->transform().setPosition(Vec3{-4.0f, 3.0f, -0.5f});
    piece->transform().setEulerAngles(Vec3{0.0f, 0.0f, 75.0f});
    frames(3);
    EXPECT_EQ(shadow->transform().localPosition(), at) << "a run that draws nothing does no shadow's work";
    EXPECT_EQ(shadow->transform().localRotation(), turn);
    drawn(1);
    expectUnderPiece();
}

} // namespace
} // namespace kd::test
