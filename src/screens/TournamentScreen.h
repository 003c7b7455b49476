#pragma once

#include "core/ScreenNames.h"
#include "engine/Render.h"

#include <vector>

namespace kd {

class Engine;

// The flags the bracket shows, by team id, each named exactly as its team: the screen's one source of
// art that is worth keeping between visits.
std::vector<SpritePtr> makeTournamentFlags();

// The tournament screen "Tournament-vx": the bracket as four columns of flag cards (entrants,
// semi-finalists, finalists, champion) joined by lines, the next match announced between Quit (abandon
// the tournament) and Start, and a header with the way back to the menu that keeps the tournament.
void buildTournamentScreen(Engine& engine, const std::vector<SpritePtr>& flags);

// Registers "Tournament-vx"; its flags are made on the first visit and kept for later ones.
void registerTournamentScreen(Engine& engine);

} // namespace kd
