#include "screens/LoadingBar.h"

#include "engine/Engine.h"
#include "engine/UI.h"

#include <algorithm>
#include <cassert>

namespace kd {

void LoadingBar::start() {
    assert(fill && "LoadingBar needs its fill Image");
    if (!fill) return;
    fill->filled = true;
    fill->fillAmount = 0.0f;
}

float LoadingBar::progress() const {
    return fillSeconds > 0.0f ? std::clamp(elapsed_ / fillSeconds, 0.0f, 1.0f) : 1.0f;
}

void LoadingBar::update() {
    elapsed_ += engine().time().deltaTime;
    // Eased out: quick at first, settling into the end, as loading bars that feel honest do.
    const float t = progress();
    if (fill) fill->fillAmount = 1.0f - (1.0f - t) * (1.0f - t);
    if (!requested_ && elapsed_ >= fillSeconds + holdSeconds) {
        requested_ = true;
        engine().loadScene(nextScreen);
    }
}

} // namespace kd
