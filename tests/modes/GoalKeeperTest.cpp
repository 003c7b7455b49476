// The two goalkeepers on the real penalty screen: the CPU's sweeps its goal on its own, side 1's follows
// the pointer once the player has touched the screen.

#include "modes/PenaltyFixture.h"

namespace kd::test {
namespace {

class GoalKeeper : public PenaltyFixture {
protected:
    GameObject* hint() { return engine->findAny("KeeperHint"); }
    Vec3 localOf(const char* tag) { return unit(tag)->transform().localPosition(); }
    // The screen point over the pitch at (x, y) on the pieces' plane.
    Vec2 over(float x, float y) { return screenOf(Vec3{x, y, -0.5f}); }
};

TEST_F(GoalKeeper, TheCpuKeeperWaitsThenSweepsFromOneHalfOfTheGoalToTheOther) {
    begin(true);
    const Vec3 start = localOf(tags::kOpponent);
    runFor(1.45);
    EXPECT_EQ(localOf(tags::kOpponent), start) << "no keeper moves in the first 1.5 s";
    runFor(0.1);
    EXPECT_FLOAT_EQ(localOf(tags::kOpponent).x, GoalKeeperController::kSweepDepth);

    // Each sweep ends on the other side of the middle line, 3 … 5.5 units from it; it starts from y −1,
    // below the line, so the first one goes up.
    float side = 1.0f;
    for (int sweep = 0; sweep < 6; ++sweep) {
        SCOPED_TRACE(sweep);
        GoalKeeperController& k = keeper(tags::kOpponent);
        while (!k.canMove) frames(1); // the end of a sweep
        const float y = localOf(tags::kOpponent).y;
        EXPECT_GE(side * y, GoalKeeperController::kSweepNear);
        EXPECT_LE(side * y, GoalKeeperController::kSweepFar);
        EXPECT_FLOAT_EQ(localOf(tags::kOpponent).x, GoalKeeperController::kSweepDepth);
        side = -side;
        frames(1); // the next sweep starts and clears canMove
        EXPECT_FALSE(k.canMove);
    }
    EXPECT_EQ(localOf(tags::kPlayer).y, -1.0f) << "side 1's keeper is not keeping goal";
}

TEST_F(GoalKeeper, AKeeperOnTheMiddleLineSweepsToTheLowerHalfFirst) {
    begin(true);
    GoalKeeperController& k = keeper(tags::kOpponent);
    for (int i = 0; i < 20; ++i) {
        const Vec3 to = k.getNewDestination(Vec3{13.0f, 0.0f, -0.5f});
        EXPECT_LE(to.y, -GoalKeeperController::kSweepNear);
        EXPECT_GE(to.y, -GoalKeeperController::kSweepFar);
    }
}

// Side 1 keeps goal in kick 2: its keeper stands still however the pointer moves until a press, then
// follows the pointer across the goal every frame, pressed or not, never beyond 5 units of the middle.
TEST_F(GoalKeeper, SideOnesKeeperFollowsThePointerOnlyAfterTheFirstTouch) {
    begin(true);
    settle();
    EXPECT_FALSE(hint()->activeSelf()) << "hidden until side 1 first keeps goal";
    kick(false);
    ASSERT_EQ(run.penalty.penaltyRound, 2);
    ASSERT_TRUE(keeper(tags::kPlayer).isGoalkeeper);
    runFor(1.0); // the keeper has glided into goal
    EXPECT_TRUE(hint()->activeSelf());

    const Vec3 before = localOf(tags::kPlayer);
    for (float y : {3.0f, -4.0f, 1.0f}) {
        pointer(InputEvent::Kind::MouseMove, over(8.0f, y));
        frames(5);
    }
    EXPECT_EQ(localOf(tags::kPlayer), before) << "no touch yet";

    pointer(InputEvent::Kind::MouseDown, over(6.0f, 2.0f));
    frames(1);
    EXPECT_NEAR(localOf(tags::kPlayer).y, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(localOf(tags::kPlayer).x, run.match.penaltyKickGKPosition.x);
    EXPECT_FLOAT_EQ(localOf(tags::kPlayer).z, -0.5f);
    pointer(InputEvent::Kind::MouseUp, over(6.0f, 2.0f));
    frames(1);
    EXPECT_FALSE(hint()->activeSelf()) << "gone with the first drag";

    struct Follow {
        float pointerY, keeperY;
    };
    for (const Follow f : {Follow{-3.5f, -3.5f}, Follow{4.9f, 4.9f}, Follow{7.0f, 5.0f}, Follow{-7.0f, -5.0f}}) {
        pointer(InputEvent::Kind::MouseMove, over(10.0f, f.pointerY));
        frames(1);
        EXPECT_NEAR(localOf(tags::kPlayer).y, f.keeperY, 1e-3f) << "pointer at " << f.pointerY;
    }

    // The CPU kicks; the next kick is side 1's and its keeper stays where the pointer left it.
    kick(false);
    ASSERT_EQ(run.penalty.penaltyRound, 3);
    pointer(InputEvent::Kind::MouseMove, over(10.0f, 1.0f));
    frames(2);
    EXPECT_FALSE(keeper(tags::kPlayer).isGoalkeeper);
    EXPECT_FALSE(hint()->activeSelf()) << "never back on this screen";
}

// A press held since before the CPU's kick, as a player waiting to keep goal holds it: the keeper
// follows it as soon as side 1 keeps goal, with no second press.
TEST_F(GoalKeeper, APressHeldFromBeforeTheCpusKickIsFollowedOnceKeepingBegins) {
    begin(true);
    settle();
    pointer(InputEvent::Kind::MouseDown, over(8.0f, 3.0f));
    frames(1);
    EXPECT_EQ(localOf(tags::kPlayer).y, -1.0f) << "side 1 is kicking, not keeping";

    kick(false);
    ASSERT_EQ(run.penalty.penaltyRound, 2);
    ASSERT_TRUE(engine->input().getMouseButton(0));
    frames(1);
    EXPECT_NEAR(localOf(tags::kPlayer).y, 3.0f, 1e-3f) << "following the held press";
    runFor(1.0); // the glide into goal is over
    pointer(InputEvent::Kind::MouseMove, over(8.0f, -2.5f));
    frames(1);
    EXPECT_NEAR(localOf(tags::kPlayer).y, -2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(localOf(tags::kPlayer).x, run.match.penaltyKickGKPosition.x);
}

// The drag hint is for side 1's keeper: it shows while that keeper keeps goal, until the first drag,
// and never while side 1 kicks, where it would stand over the CPU's keeper.
TEST_F(GoalKeeper, TheDragHintShowsOnlyWhileSideOneKeepsGoal) {
    begin(true);
    settle();
    struct Step {
        int round;
        bool drag; // side 1 drags its keeper in this round
        bool hint;
    };
    const Step steps[] = {
        {1, false, false}, {2, false, true}, {3, false, false}, {4, true, false}, {5, false, false}, {6, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.round);
        ASSERT_EQ(run.penalty.penaltyRound, step.round);
        runFor(1.0);
        if (step.drag) {
            EXPECT_TRUE(hint()->activeSelf()) << "not dragged yet";
            pointer(InputEvent::Kind::MouseDown, over(8.0f, 1.0f));
            frames(1);
            pointer(InputEvent::Kind::MouseUp, over(8.0f, 1.0f));
            frames(1);
        }
        EXPECT_EQ(hint()->activeSelf(), step.hint);
        kick(false);
    }
}

// The same follow from a finger: it starts with the touch and goes on with every move, and the keeper
// stays where the finger lifted.
TEST_F(GoalKeeper, SideOnesKeeperFollowsAFinger) {
    begin(true);
    settle();
    kick(false);
    runFor(1.0);
    const auto touch = [this](TouchPhase phase, Vec2 at) {
        engine->queueInput(InputEvent{InputEvent::Kind::Touch, at, 0, phase, {}});
        frames(1);
    };
    touch(TouchPhase::Began, over(8.0f, 3.0f));
    EXPECT_NEAR(localOf(tags::kPlayer).y, 3.0f, 1e-3f);
    touch(TouchPhase::Moved, over(8.0f, -2.0f));
    EXPECT_NEAR(localOf(tags::kPlayer).y, -2.0f, 1e-3f);
    touch(TouchPhase::Ended, over(8.0f, -2.0f));
    frames(5);
    EXPECT_NEAR(localOf(tags::kPlayer).y, -2.0f, 1e-3f);
}

// A paused shoot-out holds both keepers: side 1's follows no finger, already following or not, until
// the match goes on.
TEST_F(GoalKeeper, NeitherKeeperMovesWhileTheShootOutIsPaused) {
    begin(true);
    settle();
    kick(false);
    runFor(1.0);
    const auto key = [this](bool down) {
        engine->queueInput(InputEvent{down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, 0, {}, "p"});
        frames(1);
    };
    pointer(InputEvent::Kind::MouseDown, over(12.0f, 3.0f));
    frames(1);
    ASSERT_NEAR(localOf(tags::kPlayer).y, 3.0f, 1e-3f) << "following";
    key(true);
    key(false);
    for (float y : {-4.0f, 1.0f}) {
        pointer(InputEvent::Kind::MouseMove, over(12.0f, y));
        frames(3);
        EXPECT_NEAR(localOf(tags::kPlayer).y, 3.0f, 1e-3f) << "paused, pointer at " << y;
    }
    pointer(InputEvent::Kind::MouseUp, over(12.0f, 1.0f));
    frames(1);
    // A fresh press on the paused screen lands on the pause panel's backdrop, not on the pitch.
    pointer(InputEvent::Kind::MouseDown, over(12.0f, -2.0f));
    frames(3);
    EXPECT_NEAR(localOf(tags::kPlayer).y, 3.0f, 1e-3f);
    pointer(InputEvent::Kind::MouseUp, over(12.0f, -2.0f));
    frames(1);

    key(true);
    key(false);
    pointer(InputEvent::Kind::MouseDown, over(12.0f, -2.0f));
    frames(1);
    EXPECT_NEAR(localOf(tags::kPlayer).y, -2.0f, 1e-3f) << "back to following once the match goes on";
}

// Above Classic the CPU's keeper stands level with the ball, and once the ball is on its way, goes to where
// its line crosses the keeper's own, no faster than a sweep goes.
TEST_F(GoalKeeper, AboveClassicTheCpuKeeperReadsTheKicksLineAtASweepsPace) {
    begin(true, {{keys::kCpuLevel, 1}});
    GoalKeeperController& k = keeper(tags::kOpponent);
    runFor(1.6);
    ASSERT_TRUE(k.isGoalkeeper);
    EXPECT_NEAR(localOf(tags::kOpponent).y, ball->transform().position().y, 1e-3f) << "level with the ball";

    ball->transform().setPosition(Vec3{5.0f, -1.0f, -0.5f});
    ball->getComponent<Rigidbody>()->setVelocity(Vec3{12.0f, 2.4f, 0.0f});
    const float pace = k.moveSpeed * (GoalKeeperController::kSweepNear + GoalKeeperController::kSweepFar);
    float y = localOf(tags::kOpponent).y;
    for (int i = 0; i < 18; ++i) {
        frames(1);
        const float now = localOf(tags::kOpponent).y;
        EXPECT_LE(std::abs(now - y), pace / 60.0f + 1e-4f) << "frame " << i;
        y = now;
    }
    const Vec3 b = ball->transform().position();
    const Vec3 v = ball->getComponent<Rigidbody>()->velocity();
    const Vec3 keeperAt = localOf(tags::kOpponent);
    ASSERT_GT(v.x, 0.0f) << "the ball is still on its way";
    EXPECT_NEAR(keeperAt.y, b.y + v.y * (keeperAt.x - b.x) / v.x, 0.25f);
}

} // namespace
} // namespace kd::test
