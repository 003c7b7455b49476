#pragma once

#include "engine/Component.h"

namespace kd {

// The timing of a pulse: seconds of lead-in and pause, and the rates (per second, times animSpeed) of the
// growing and falling phases.
struct PulseTiming {
    float leadIn = 0.01f;
    float growRate = 1.5f;
    float fallRate = 1.5f;
    float pause = 0.01f;
};

// Swells its object to `intensity` times the x and y scale it started with and back, again and again,
// each phase eased by a smooth step; the z scale is never touched. The pulsing ends for good when a fall
// finds the object above its start scale (something else scaled it meanwhile).
class PulseEffect : public Component {
public:
    float intensity = 1.2f; // scale factor at the top of a pulse
    float animSpeed = 1.0f; // speed factor of both phases

    bool animationFlag = false; // a new pulse may start
    float startScaleX = 1.0f, startScaleY = 1.0f;
    float endScaleX = 1.0f, endScaleY = 1.0f;

    void start() override;
    void update() override;

protected:
    explicit PulseEffect(PulseTiming timing) : timing_(timing) {}

private:
    Routine animatePulse(GameObject& object);

    PulseTiming timing_;
};

} // namespace kd
