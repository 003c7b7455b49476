#include "presentation/ButtonPress.h"

#include "engine/Time.h"

namespace kd {

namespace {

// One phase from `from` to `to` in x and y. The test comes before each step, so the last step, made with
// t past 1, lands exactly on `to`. False when the button went away on the way.
Routine scalePhase(ObjectHandle button, Vec3 from, Vec3 to, float speed, const Time& time, bool& gone) {
    for (float t = 0.0f; t <= 1.0f;) {
        t += time.deltaTime * speed;
        GameObject* o = button.get();
        if (!o) {
            gone = true;
            co_return;
        }
        const float z = o->transform().localScale().z;
        o->transform().setLocalScale(Vec3{smoothstep(from.x, to.x, t), smoothstep(from.y, to.y, t), z});
        co_await nextFrame();
    }
}

} // namespace

Routine animateButton(ObjectHandle button, float speed, bool& canTap, const Time& time) {
    canTap = false;
    if (GameObject* o = button.get()) {
        const Vec3 s0 = o->transform().localScale();
        const Vec3 s1 = s0 * kButtonPressScale;
        bool gone = false;
        co_await scalePhase(button, s0, s1, speed, time, gone);
        // Something else that shrank the button meanwhile keeps it as it left it.
        if (!gone && button.get() && button.get()->transform().localScale().x >= s1.x)
            co_await scalePhase(button, s1, s0, speed, time, gone);
    }
    canTap = true;
}

} // namespace kd
