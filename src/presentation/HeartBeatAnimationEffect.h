#pragma once

#include "presentation/PulseEffect.h"

namespace kd {

// A heartbeat: a quick beat (about 0.18 s), a slower fall (0.5 s) and a rest, about once a second at
// animSpeed 1.
class HeartBeatAnimationEffect : public PulseEffect {
public:
    HeartBeatAnimationEffect() : PulseEffect({.leadIn = 0.1f, .growRate = 5.5f, .fallRate = 2.0f, .pause = 0.2f}) {}
};

} // namespace kd
