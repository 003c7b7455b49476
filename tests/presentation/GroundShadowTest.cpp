// A piece's shadow on the ground: it follows the piece's every move and turn, and does nothing while the
// piece stands still.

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
        EngineFixture::SetUp();
        screen([&](Engine& e) {
            piece = e.createObject("Disc");
            piece->transform().setPosition(Vec3{1.0f, 2.0f, -0.5f});
            shadow = e.createObject("Shadow", piece);
            auto* follow = shadow->addComponent<GroundShadow>();
            follow->offset = Vec2{0.2f, -0.3f};
            follow->height = -0.01f;
        });
    }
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
    frames(1);
    expectUnderPiece();
    piece->transform().setPosition(Vec3{-4.0f, 3.0f, -0.5f});
    piece->transform().setEulerAngles(Vec3{0.0f, 0.0f, 75.0f});
    frames(1);
    expectUnderPiece();
    piece->transform().setLocalScale(Vec3{2.0f, 2.0f, 1.0f});
    frames(1);
    expectUnderPiece();
}

TEST_F(Shadows, LeaveTheirTransformAloneWhileThePieceStandsStill) {
    frames(2);
    const std::uint64_t settled = shadow->transform().version();
    frames(5);
    EXPECT_EQ(shadow->transform().version(), settled);
    // Something else moved the shadow itself: it goes back under the piece.
    shadow->transform().setPosition(Vec3{9.0f, 9.0f, 9.0f});
    frames(1);
    expectUnderPiece();
}

} // namespace
} // namespace kd::test
