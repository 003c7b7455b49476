/*
 * Runs one pulse at a time as a routine: update() lowers animationFlag as it launches one, and the
 * routine raises it again after its pause.
 */
#include "presentation/PulseEffect.h"

#include "engine/Engine.h"

namespace kd {

void PulseEffect::start() {
    animationFlag = true;
    const Vec3 scale = transform().localScale();
    startScaleX = scale.x;
    startScaleY = scale.y;
    endScaleX = startScaleX * intensity;
    endScaleY = startScaleY * intensity;
}

void PulseEffect::update() {
    if (!animationFlag) return;
    animationFlag = false;
    startRoutine(animatePulse(gameObject()));
}

Routine PulseEffect::animatePulse(GameObject& object) {
    Transform& t = object.transform();
    const Time& time = engine().time();
    co_await waitSeconds(timing_.leadIn);
    // Each test comes before its step, so the last step lands exactly on the end (or start) scale.
    for (float u = 0.0f; u <= 1.0f;) {
        // At a rate of 1.5 and animSpeed 1 the growth takes 1 / 1.5, about 0.67 s of game time.
        u += time.deltaTime * timing_.growRate * animSpeed;
        t.setLocalScale(
            Vec3{smoothstep(startScaleX, endScaleX, u), smoothstep(startScaleY, endScaleY, u), t.localScale().z});
        co_await nextFrame();
    }
    // A smaller x means something else shrank the object during the last wait, so there is nothing
    // to bring down.
    if (t.localScale().x >= endScaleX) {
        for (float r = 0.0f; r <= 1.0f;) {
            r += time.deltaTime * timing_.fallRate * animSpeed;
            t.setLocalScale(
                Vec3{smoothstep(endScaleX, startScaleX, r), smoothstep(endScaleY, startScaleY, r), t.localScale().z});
            co_await nextFrame();
        }
    }
    // Leaving here keeps animationFlag false, so update() launches no further pulse.
    if (t.localScale().x > startScaleX) co_return;
    co_await waitSeconds(timing_.pause);
    animationFlag = true;
}

} // namespace kd
