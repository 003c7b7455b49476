#pragma once

#include "core/ScreenNames.h"

namespace kd {

class Engine;
class GameAssets;

// Registers every screen of the game in list order (position 0 is the loading screen) and the named
// resources, all drawing their art from `assets`, which must outlive the engine. The program and the
// tests call this one function, so both build the same layouts.
void registerGame(Engine& engine, GameAssets& assets);

} // namespace kd
