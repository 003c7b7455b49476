#pragma once

#include "presentation/PulseEffect.h"

namespace kd {

// A slow, even pulse: about 0.7 s up and 0.7 s down at animSpeed 1.
class ScaleAnimator : public PulseEffect {
public:
    ScaleAnimator() : PulseEffect({.leadIn = 0.01f, .growRate = 1.5f, .fallRate = 1.5f, .pause = 0.01f}) {}
};

} // namespace kd
