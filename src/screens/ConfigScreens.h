#pragma once

#include "core/ScreenNames.h"

namespace kd {

class Engine;
class GameAssets;

// The team screen "Config-vx" and the ground screen "StadiumSelect".
void buildConfigScreen(Engine& engine, GameAssets& assets);
void buildStadiumScreen(Engine& engine, GameAssets& assets);
// Asks the library's worker for the slowest art of the team screen ahead of its first visit (see
// GameAssets::prepare).
void prepareConfigArt(GameAssets& assets);

} // namespace kd
