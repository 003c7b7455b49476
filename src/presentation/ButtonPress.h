#pragma once

// The press of a 3-D button: it swells to 1.1 times its size in x and y and back, and the screen takes
// no taps until it is done.

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace kd {

struct Time;

inline constexpr float kButtonPressScale = 1.1f;

// Grows `button` from its scale at the start to 1.1 times it over 1 / `speed` seconds of game time, then
// back when nothing else changed its scale meanwhile; the z scale is left alone. `canTap` is false from
// the first step to the end (also when the button goes away first). Both `canTap` and `time` must outlive
// the routine.
Routine animateButton(ObjectHandle button, float speed, bool& canTap, const Time& time);

} // namespace kd
