#pragma once

// The timed glides that put a team into its formation or one unit on a spot, shared by the human
// line-up and the CPU. Colliders are off while a unit glides, so it passes through others.

#include "core/Types.h"
#include "engine/Routine.h"

#include <vector>

namespace kd {

class Engine;
class GameObject;

namespace moves {

// Where a unit's glide starts from: its world position (human teams) or its local one (the CPU).
enum class Start { World, Local };

// Each unit j glides to slot j of `formation`, x multiplied by `mirror`, at the formation depth,
// progress `speed` per second of game time.
Routine formation(Engine& engine, std::vector<GameObject*> team, int formation, float speed, float mirror, Start from);
// The first unit of `units` glides to `pos`, keeping its own depth; its velocities are zeroed first.
// `logFixed` writes the line "<name> position is fixed.".
Routine toPoint(Engine& engine, std::vector<GameObject*> units, Vec3 pos, float speed, bool logFixed);

} // namespace moves
} // namespace kd
