// The pulse and spin effects on a bare object, at 60 frames a second of game time.

#include "presentation/HeartBeatAnimationEffect.h"
#include "presentation/Rotator.h"
#include "presentation/ScaleAnimator.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

namespace kd::test {
namespace {

class MotionEffects : public EngineFixture {
protected:
    GameObject* object = nullptr;

    template <class Effect> Effect* build([[maybe_unused]] float animSpeed = 1.0f) {
        Effect* effect = nullptr;
        screen([&](Engine& e) {
            object = e.createObject("Thing");
            object->transform().setLocalScale(Vec3{2.0f, 1.0f, 1.0f});
            effect = object->addComponent<Effect>();
            if constexpr (std::is_base_of_v<PulseEffect, Effect>) effect->animSpeed = animSpeed;
        });
        return effect;
    }
    Vec3 scale() const { return object->transform().localScale(); }
    // Game time at which the x scale first equals `x` exactly, searched for up to `limit` seconds.
    double firstTimeAt(float x, double limit) {
        const double end = engine->time().time + limit;
        while (engine->time().time < end) {
            frames(1);
            if (scale().x == x) return engine->time().time;
        }
        return -1.0;
    }
};

struct PulseCase {
    const char* what;
    bool heartBeat;
    float animSpeed;
    double top;  // seconds from the start to the top of the first pulse
    double back; // seconds from the top back to the start scale
};

class Pulse : public MotionEffects, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(Pulse, SwellsToTheTopAndBackInItsTimeLeavingZAlone) {
    const PulseCase& c = GetParam();
    if (c.heartBeat)
        build<HeartBeatAnimationEffect>(c.animSpeed);
    else
        build<ScaleAnimator>(c.animSpeed);
    constexpr double kFrame = 1.0 / 60.0;
    // Top and start are reached exactly (the last step of a phase lands on its end), x and y alike.
    const double top = firstTimeAt(2.4f, 3.0);
    EXPECT_NEAR(top, c.top, 2.5 * kFrame);
    EXPECT_FLOAT_EQ(scale().y, 1.2f);
    const double back = firstTimeAt(2.0f, 3.0);
    EXPECT_NEAR(back - top, c.back, 2.5 * kFrame);
    EXPECT_EQ(scale(), Vec3(2.0f, 1.0f, 1.0f));
    // And again: it keeps pulsing.
    EXPECT_GT(firstTimeAt(2.4f, 3.0), back);
    EXPECT_EQ(scale().z, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Effects, Pulse,
                         ::testing::Values(PulseCase{"ScaleAnimator", false, 1.0f, 0.01 + 1 / 1.5, 1 / 1.5},
                                           PulseCase{"ScaleAnimatorTwiceAsFast", false, 2.0f, 0.01 + 1 / 3.0, 1 / 3.0},
                                           PulseCase{"HeartBeat", true, 1.0f, 0.1 + 1 / 5.5, 0.5},
                                           PulseCase{"HeartBeatTwiceAsFast", true, 2.0f, 0.1 + 1 / 11.0, 0.25}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(MotionEffects, PulseStopsForGoodWhenSomethingElseScaledTheObject) {
    build<ScaleAnimator>();
    ASSERT_GT(firstTimeAt(2.4f, 2.0), 0.0);
    frames(10);
    // A press animation, say, leaves it bigger just as the fall ends.
    while (scale().x > 2.0f) {
        object->transform().setLocalScale(Vec3{scale().x, 1.0f, 1.0f});
        frames(1);
        if (scale().x <= 2.05f) object->transform().setLocalScale(Vec3{2.3f, 1.0f, 1.0f});
        if (engine->runningRoutineCount() == 0) break;
    }
    const Vec3 left = scale();
    runFor(3.0);
    EXPECT_EQ(scale(), left);
}

struct SpinCase {
    int dir;
    int speed;
    double seconds;
    float degrees; // the turn about z before the half turn about y
};

class Spin : public MotionEffects, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spin, TurnsWithGameTimeAboutZThenHalfRoundAboutY) {
    const SpinCase& c = GetParam();
    auto* rotator = build<Rotator>();
    rotator->dir = c.dir;
    rotator->speed = c.speed;
    runFor(c.seconds);
    const double elapsed = engine->time().time;
    const float angle = static_cast<float>(elapsed * c.speed * c.dir);
    EXPECT_NEAR(angle, c.degrees, c.speed * 1.5 / 60.0);
    // Half round about y mirrors x: the object's right axis points at (−cos a, sin a, 0).
    const Vec3 right = object->transform().rotation() * Vec3{1, 0, 0};
    const float a = glm::radians(angle);
    EXPECT_NEAR(right.x, -std::cos(a), 1e-4f);
    EXPECT_NEAR(right.y, std::sin(a), 1e-4f);
    EXPECT_NEAR(right.z, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Times, Spin,
                         ::testing::Values(SpinCase{1, 40, 2.25, 90.0f}, SpinCase{-1, 40, 2.25, -90.0f},
                                           SpinCase{1, 40, 9.0, 360.0f}, SpinCase{1, 90, 1.0, 90.0f}));

TEST_F(MotionEffects, SpinStandsStillWhileTheTimeScaleIsZero) {
    build<Rotator>();
    runFor(1.0);
    const Quat before = object->transform().rotation();
    engine->time().timeScale = 0.0f;
    frames(30);
    EXPECT_EQ(object->transform().rotation(), before);
}

} // namespace
} // namespace kd::test
