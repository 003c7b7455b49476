#pragma once

// Screens built of 3-D objects take taps by name: a tap lifted this frame becomes a ray from the main
// camera, and the name of the object it hits picks a row of the screen's table.

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Routine.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace kd {

class Engine;
class GameObject;
class Input;

// Where a tap ended this frame: the first touch when it was lifted, else mouse button 0 when it was
// released; empty when neither. A finger still down is no tap.
std::optional<Vec2> releasedTapPoint(const Input& input);

// The ray and hit of the last tap test.
struct TapHit {
    Ray ray{};
    std::optional<RaycastHit> hitInfo;
};

// One row of a screen's tap table.
struct TapRow {
    // Run on the object hit; false ends the test at once (no delay, no screen change).
    std::function<bool(GameObject& hit)> actions;
    float delay = 0.0f; // seconds of game time between the actions and `then`
    std::function<void()> then;
};
// Rows by exact, case-sensitive object name.
using TapTable = std::map<std::string, TapRow>;

// One tap test: finds the object a tap lifted this frame hits through the main camera, keeps the ray and
// hit in `last`, and runs the row of its name. Its first step runs when started; `table` and `last` must
// outlive the routine (members of the component that starts it).
Routine dispatchTap(Engine& engine, const TapTable& table, TapHit& last);

} // namespace kd
