// Routines, delayed calls and the clocks they run on.

#include "engine/Random.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace kd::test {
namespace {

// Tests coroutine routines, delayed calls and the game clock through a component that logs each
// step it reaches. One routine awaits another, so the order of the log shows which one was
// running, and a time stamp shows when the waits ended. The fixture puts a fresh component on an
// object before each test; the tests then start routines, advance frames and compare the log. A
// separate test checks the bounds and the seeding of the random generator.
class Runner : public Component {
public:
    std::vector<std::string> steps;
    std::vector<double> stamps;

    Routine inner() {
        steps.push_back("inner begins");
        co_await waitSeconds(0.5f);
        steps.push_back("inner ends");
    }
    Routine outer() {
        steps.push_back("outer begins");
        co_await inner();
        steps.push_back("outer resumes");
        co_await waitSeconds(1.0f);
        stamps.push_back(engine().time().time);
        steps.push_back("outer ends");
    }
};

class Routines : public EngineFixture {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        screen([&](Engine& e) { runner = e.createObject("runner")->addComponent<Runner>(); });
    }
};

TEST_F(Routines, AwaitingARoutineRunsItInsideAndResumesWhenItEnds) {
    runner->startRoutine(runner->outer());
    // The first steps of both run at once, inside startRoutine.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"outer begins", "inner begins"}));
    // Game time reaches 0.45, then 0.55, then 1.65 s, so the checks fall on either side of the 0.5
    // s wait and after the 1.5 s total.
    runFor(0.45);
    EXPECT_EQ(runner->steps.size(), 2u);
    runFor(0.1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer resumes"}));
    runFor(1.1);
    ASSERT_EQ(runner->steps.back(), "outer ends");
    // The tolerance is one and a half frames, 0.025 s, because a wait can only end on a frame.
    EXPECT_NEAR(runner->stamps.at(0), 1.5, 1.5 / 60.0);
    EXPECT_EQ(engine->runningRoutineCount(), 0u);
}

TEST_F(Routines, TimeScaleZeroFreezesWaitsAndDelayedCallsButNotFrames) {
    int frameSteps = 0;
    int calls = 0;
    runner->startRoutine(runner->outer());
    // The counter is a parameter, not a capture: this temporary closure dies with the statement,
    // while the coroutine keeps its own parameters and goes on using them.
    runner->startRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await nextFrame();
        }
    }(frameSteps));
    runner->invoke([&] { ++calls; }, 0.2f);

    engine->time().timeScale = 0.0f;
    frames(120);
    EXPECT_EQ(runner->steps.size(), 2u) << "two seconds of frames, no game time";
    EXPECT_EQ(calls, 0);
    EXPECT_GE(frameSteps, 120) << "a routine waiting one frame still moves";
    EXPECT_EQ(engine->time().deltaTime, 0.0f);
    EXPECT_GT(engine->time().unscaledDeltaTime, 0.0f);

    engine->time().timeScale = 2.0f;
    // That passes both the 1.5 s the routine needs and the 0.2 s of the call.
    frames(50); // 50 frames at twice the speed: about 1.67 s of game time
    EXPECT_EQ(runner->steps.back(), "outer ends");
    EXPECT_EQ(calls, 1);
}

TEST_F(Routines, StoppedRoutinesNeverResumeAndStaleIdsAreHarmless) {
    const RoutineId id = runner->startRoutine(runner->outer());
    runner->stopRoutine(id);
    runFor(2.0);
    EXPECT_EQ(runner->steps.size(), 2u);
    runner->stopRoutine(id);
    runner->stopRoutine(RoutineId{9999});

    // cancelInvokes drops delayed calls and leaves routines running.
    int calls = 0;
    runner->invoke([&] { ++calls; }, 0.1f);
    runner->startRoutine(runner->outer());
    runner->cancelInvokes();
    runFor(2.0);
    EXPECT_EQ(calls, 0);
    // The log still holds the stopped run's two steps, so this last entry can only come from the
    // second run.
    EXPECT_EQ(runner->steps.back(), "outer ends");
}

TEST_F(Routines, DueRoutinesAndCallsResumeInTheOrderTheyWereStarted) {
    std::vector<int> order;
    // The closure is named so that it outlives the routines, which reach the captured vector
    // through it after each wait.
    auto waitThenNote = [&](int n, float s) -> Routine {
        co_await waitSeconds(s);
        order.push_back(n);
    };
    runner->startRoutine(waitThenNote(1, 0.1f));
    // Sits between two routines with the same delay, so resuming all routines before all calls
    // would give 1, 3, 2.
    runner->invoke([&] { order.push_back(2); }, 0.1f);
    runner->startRoutine(waitThenNote(3, 0.1f));
    runFor(0.2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Routines, FrameTimeIsCappedAndFixedStepDefaultsToFiftyHertz) {
    EXPECT_FLOAT_EQ(engine->time().fixedDeltaTime, 0.02f);
    frames(1);
    EXPECT_FLOAT_EQ(engine->time().deltaTime, 1.0f / 60.0f);
    EXPECT_EQ(engine->time().frameCount, 1);
}

TEST(RandomRanges, FloatRangesIncludeBothEndsAndIntegerRangesExcludeTheTop) {
    Random random(42);
    bool sawTop = false;
    bool sawZero = false;
    for (int i = 0; i < 200000; ++i) {
        const float f = random.range(1.75f, 2.9f);
        ASSERT_GE(f, 1.75f);
        ASSERT_LE(f, 2.9f);
        const int n = random.range(0, 5);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 5);
        sawTop |= n == 4;
        sawZero |= n == 0;
    }
    EXPECT_TRUE(sawTop && sawZero);
    // Equal bounds return that bound, although the top is otherwise excluded.
    EXPECT_EQ(random.range(3, 3), 3);

    // A seed fixes the sequence.
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

} // namespace
} // namespace kd::test
