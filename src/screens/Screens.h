#pragma once

#include "core/ScreenNames.h"

namespace kd {

class Engine;

// Registers every screen of the game in list order (position 0 is the loading screen) and the named
// resources. The program and the tests call this one function, so both build the same layouts.
void registerGame(Engine& engine);

} // namespace kd
