#pragma once

namespace kd {

class Engine;

// Registers the penalty shoot-out "Penalty-vx": the match's pitch framed on the goal at its far end, one
// unit a side that kicks and keeps goal in turn, the lamps of both sides and the match's HUD and result
// panel. Its art is made when the screen is first built.
void registerPenaltyScreen(Engine& engine);

} // namespace kd
