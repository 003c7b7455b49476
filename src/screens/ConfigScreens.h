#pragma once

#include "core/ScreenNames.h"

namespace kd {

class Engine;
class GameAssets;

// The team screen "Config-vx" and the ground screen "StadiumSelect".
void buildConfigScreen(Engine& engine, GameAssets& assets);
void buildStadiumScreen(Engine& engine, GameAssets& assets);

} // namespace kd
