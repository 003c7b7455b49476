#pragma once

namespace kd {

class Engine;
class GameAssets;

// The penalty shoot-out "Penalty-vx": the match's pitch framed on the goal at its far end, one unit a
// side that kicks and keeps goal in turn, the lamps of both sides and the match's HUD and result panel.
void buildPenaltyScreen(Engine& engine, GameAssets& assets);

} // namespace kd
