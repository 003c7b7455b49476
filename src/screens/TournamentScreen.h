#pragma once

#include "core/ScreenNames.h"

namespace kd {

class Engine;
class GameAssets;

// The tournament screen "Tournament-vx": the bracket as four columns of flag cards (entrants,
// semi-finalists, finalists, champion) joined by lines, the next match announced between Quit (abandon
// the tournament) and Start, and a header with the way back to the menu that keeps the tournament.
void buildTournamentScreen(Engine& engine, GameAssets& assets);

} // namespace kd
