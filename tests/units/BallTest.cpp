// The ball on the real match screen: friction, border nudges, depth, shots on goal, spin and goals.

#include "support/UnitsFixture.h"

#include <cmath>

namespace kd::test {
namespace {

constexpr float kStep = 0.02f; // the match's physics step

// Degrees turned between two orientations.
float turnDegrees(const Quat& from, const Quat& to) {
    const Quat d = glm::inverse(from) * to;
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(d.w))));
}
// Degrees of one spin step of size v.
float spinStepDegrees(float v) { return turnDegrees(Quat{1, 0, 0, 0}, eulerDegrees({v / 6.0f, v, v / 6.0f})); }

class Ball : public UnitsFixture {
protected:
    // A spot `distance` in front of a goal trigger, towards the centre spot: free of units in the
    // starting formations.
    Vec2 inFrontOf(const char* goalTag, float distance) {
        const Vec2 gate = at(goalTrigger(goalTag));
        return gate + Vec2{gate.x > 0.0f ? -distance : distance, 0.0f};
    }
    GameObject* look() { return ball->findChild("Body"); }
    Quat spin() { return look()->transform().localRotation(); }

    // Sends the ball into `target` from 0.2 away and runs until it touches it; returns the spin turned in
    // the frame of the contact.
    float strike(GameObject* target) {
        const Vec2 t = at(target);
        place(ball, t - Vec2{0.8f + 0.45f + 0.2f, 0.0f}, Vec2{4.0f, 0.0f});
        const std::size_t heard = contactSounds().size();
        for (int i = 0; i < 30; ++i) {
            const Quat before = spin();
            frames(1);
            if (contactSounds().size() > heard) return turnDegrees(before, spin());
        }
        ADD_FAILURE() << "the ball never reached " << target->name();
        return 0.0f;
    }
    float stepOfNextFrame() {
        const Quat before = spin();
        frames(1);
        return turnDegrees(before, spin());
    }
};

// Speed is measured after one frame with no drag and no contact, so only the ball's own rule acts.
TEST_F(Ball, FromSpeedThreeOnDragTakesOverAndNothingIsTakenOffThatFrame) {
    begin();
    struct Case {
        float speed;
        float speedAfter;
        float angularAfter;
        float drag;
    };
    const Case cases[] = {
        {2.99f, 2.89f, 0.9f, 0.0f},
        {3.0f, 3.0f, 1.0f, 0.9f},
        {6.0f, 6.0f, 1.0f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ballBody->setDrag(0.0f);
        ballBody->setAngularDrag(0.0f);
        place(ball, Vec2{0.0f, -0.914f}, Vec2{c.speed, 0.0f});
        ballBody->setAngularVelocity(Vec3{0.0f, 0.0f, 1.0f});
        frames(1);
        EXPECT_NEAR(glm::length(ballBody->velocity()), c.speedAfter, 1e-5f);
        EXPECT_NEAR(ballBody->angularVelocity().z, c.angularAfter, 1e-5f);
        EXPECT_FLOAT_EQ(ballBody->drag(), c.drag);
        EXPECT_FLOAT_EQ(ballManager->ballSpeed, c.speed);
    }
}

TEST_F(Ball, ASlowBallLoses0_1AFrameAndStopsAfterThirtyFrames) {
    begin();
    ballBody->setDrag(0.0f);
    ballBody->setAngularDrag(0.0f);
    const Vec2 heading{0.6f, 0.8f};
    place(ball, Vec2{0.0f, -0.914f}, heading * 2.95f);
    ballBody->setAngularVelocity(Vec3{0.0f, 0.0f, -2.95f});
    for (int frame = 1; frame < 30; ++frame) {
        frames(1);
        const float expected = 2.95f - 0.1f * static_cast<float>(frame);
        ASSERT_NEAR(glm::length(ballBody->velocity()), expected, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(ballBody->angularVelocity().z, -expected, 1e-4f) << "frame " << frame;
    }
    const Vec3 v = ballBody->velocity();
    EXPECT_NEAR(v.x / glm::length(v), heading.x, 1e-4f) << "the heading is kept";
    frames(1);
    EXPECT_EQ(ballBody->velocity(), Vec3{0.0f});
    EXPECT_EQ(ballBody->angularVelocity(), Vec3{0.0f});
}

TEST_F(Ball, DragIsTheLayoutsUntilTheBallIsFirstFastAndThenStays0_9) {
    begin();
    const float layoutDrag = ballBody->drag();
    ASSERT_NE(layoutDrag, 0.9f) << "the case needs a layout drag of its own";
    place(ball, Vec2{0.0f, -0.914f}, Vec2{2.5f, 0.0f});
    frames(40);
    EXPECT_FLOAT_EQ(ballBody->drag(), layoutDrag);

    place(ball, Vec2{0.0f, -0.914f}, Vec2{3.5f, 0.0f});
    frames(1);
    EXPECT_FLOAT_EQ(ballBody->drag(), 0.9f);
    runFor(2.0);
    EXPECT_EQ(ballBody->velocity(), Vec3{0.0f});
    EXPECT_FLOAT_EQ(ballBody->drag(), 0.9f);
}

// The push is read off the velocity change over one physics step, from a ball at rest with its collider
// off (so the boards and nets it overlaps out there do not push it too).
TEST_F(Ball, BorderNudgesPushBackFromEveryBorderButNotInTheGoalMouths) {
    begin();
    ball->getComponent<CircleCollider>()->setEnabled(false);
    struct Case {
        Vec2 at;
        Vec2 push;
    };
    const Case cases[] = {
        {{16.0f, 8.0f}, {-1.0f, -1.0f}}, // a corner: both pushes at once
        {{16.0f, 0.0f}, {0.0f, 0.0f}},   // in the mouth of side 2's goal
        {{16.0f, 2.7f}, {0.0f, 0.0f}},   // the mouth's edge still counts as the mouth
        {{16.0f, 2.71f}, {-1.0f, 0.0f}}, {{16.0f, -4.71f}, {-1.0f, 0.0f}},
        {{-16.0f, -4.7f}, {0.0f, 0.0f}}, // side 1's goal
        {{-16.0f, 3.0f}, {1.0f, 0.0f}},  {{-16.0f, -10.0f}, {1.0f, 1.0f}},
        {{0.0f, -9.81f}, {0.0f, 1.0f}},  {{0.0f, 7.81f}, {0.0f, -1.0f}},
        {{0.0f, -9.8f}, {0.0f, 0.0f}},   {{15.3f, 7.8f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at (" << c.at.x << ", " << c.at.y << ")");
        engine->physics().step(kStep); // uses up the force of the last frame
        place(ball, c.at);
        frames(1);
        ASSERT_EQ(ballBody->velocity(), Vec3{0.0f});
        engine->physics().step(kStep);
        // Box2D: v += h·F/m, then v /= 1 + h·drag.
        const float perUnitForce = kStep / ballBody->mass() / (1.0f + kStep * ballBody->drag());
        const Vec3 dv = ballBody->velocity();
        EXPECT_NEAR(dv.x, c.push.x * perUnitForce, 1e-5f);
        EXPECT_NEAR(dv.y, c.push.y * perUnitForce, 1e-5f);
    }
}

TEST_F(Ball, StaysOnThePiecesPlaneAfterEveryFrame) {
    begin();
    ball->transform().setPosition(Vec3{0.0f, -0.914f, -3.0f});
    ballBody->setVelocity(Vec3{12.0f, 5.0f, 0.0f});
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        ASSERT_EQ(ball->transform().localPosition().z, -0.5f) << "frame " << frame;
    }
}

// A ball at rest 7.9 from a goal trigger, for one second of the given side's turn.
TEST_F(Ball, AShotOnGoalCountsForTheSideToMoveNearTheGoalItAttacks) {
    struct Case {
        int side;
        const char* nearGoal;
        int player;
        int opponent;
        const char* line;
    };
    const Case cases[] = {
        {1, "opponentGoalTrigger", 1, 0, "[LEFT] Shoot to goal happened!"},
        {2, "opponentGoalTrigger", 0, 0, nullptr},
        {2, "playerGoalTrigger", 0, 1, "[RIGHT] Shoot to goal happened!"},
        {1, "playerGoalTrigger", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "side " << c.side << " near " << c.nearGoal);
        makeEngine();
        registerGame(*engine, assets);
        begin();
        if (c.side == 2) side2ToMove();
        place(ball, inFrontOf(c.nearGoal, 7.9f));
        runFor(1.0);
        EXPECT_EQ(run.match.playerShootToGate, c.player);
        EXPECT_EQ(run.match.opponentShootToGate, c.opponent);
        EXPECT_EQ(engine->log().contains("Shoot to goal happened!"), c.line != nullptr);
        if (c.line) {
            EXPECT_TRUE(engine->log().contains(c.line));
        }
    }
}

TEST_F(Ball, ABallLyingInTheZoneCountsAgainEveryFiveSeconds) {
    begin();
    place(ball, inFrontOf("opponentGoalTrigger", 7.9f));
    frames(1);
    EXPECT_EQ(run.match.playerShootToGate, 1);
    runFor(4.9);
    EXPECT_EQ(run.match.playerShootToGate, 1);
    runFor(0.2);
    EXPECT_EQ(run.match.playerShootToGate, 2);
    runFor(5.0);
    EXPECT_EQ(run.match.playerShootToGate, 3);
    ASSERT_TRUE(run.match.playersTurn) << "the turn has stayed with side 1";
    EXPECT_EQ(run.match.opponentShootToGate, 0);
}

TEST_F(Ball, AUnitsStrikeSpinsTheBallFadingFromFifteenDegreesAFrameWithoutRestarting) {
    begin();
    GameObject* first = unit(tags::kOpponent, 3);
    GameObject* second = unit(tags::kOpponent, 4);

    EXPECT_NEAR(strike(first), spinStepDegrees(15.0f * (1.0f - 0.01f)), 1e-3f);
    EXPECT_TRUE(ballManager->frFlag);
    const double started = engine->time().time;
    float last = 0.0f;
    for (int spinFrames = 1; spinFrames < 30; ++spinFrames) {
        const float step = stepOfNextFrame();
        if (last > 0.0f) {
            ASSERT_LT(step, last) << "frame " << spinFrames;
        }
        last = step;
    }
    EXPECT_NEAR(last, spinStepDegrees(15.0f * (1.0f - 0.01f * 30.0f)), 1e-3f);

    // Paused: the progress stands still, the turn per frame goes on at the size it had.
    engine->time().timeScale = 0.0f;
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(stepOfNextFrame(), last, 1e-3f);
    engine->time().timeScale = 1.0f;

    // A second contact half a second in neither restarts nor lengthens the spin.
    const float atSecondContact = strike(second);
    EXPECT_LT(atSecondContact, last);
    for (int i = 0; i < 200 && ballManager->frFlag; ++i) frames(1);
    EXPECT_FALSE(ballManager->frFlag);
    // 0.6 of progress per second of game time; the pause added none.
    EXPECT_NEAR(engine->time().time - started, 1.0 / 0.6, 1.5 / 60.0);

    // Once it has ended, a new contact starts a new spin.
    EXPECT_NEAR(strike(first), spinStepDegrees(15.0f * (1.0f - 0.01f)), 1e-3f);
    EXPECT_TRUE(ballManager->frFlag);
}

TEST_F(Ball, AGoalStopsARunningSpinAtItsNextStep) {
    begin();
    strike(unit(tags::kOpponent, 3));
    frames(3);
    ASSERT_TRUE(ballManager->frFlag);
    place(ball, at(goalTrigger("opponentGoalTrigger")));
    for (int i = 0; i < 10 && !run.match.goalHappened; ++i) frames(1);
    ASSERT_TRUE(run.match.goalHappened);
    frames(1);
    EXPECT_FALSE(ballManager->frFlag);
    const Quat still = spin();
    frames(10);
    EXPECT_EQ(spin(), still);
}

TEST_F(Ball, EnteringAGoalTriggerReportsTheScoringSide) {
    struct Case {
        const char* trigger;
        int player;
        int opponent;
    };
    for (const Case c : {Case{"opponentGoalTrigger", 1, 0}, Case{"playerGoalTrigger", 0, 1}}) {
        SCOPED_TRACE(c.trigger);
        makeEngine();
        registerGame(*engine, assets);
        begin();
        place(ball, at(goalTrigger(c.trigger)));
        runFor(0.2);
        EXPECT_TRUE(run.match.goalHappened);
        EXPECT_EQ(run.match.playerGoals, c.player);
        EXPECT_EQ(run.match.opponentGoals, c.opponent);
    }
}

} // namespace
} // namespace kd::test
