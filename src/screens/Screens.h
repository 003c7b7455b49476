#pragma once

#include "core/ScreenNames.h"
#include "screens/RunState.h"

namespace kd {

class Engine;
class GameAssets;
struct AdServices;

// Registers every screen of the game in list order (position 0 is the loading screen) and the named
// resources, all drawing their art from `assets`, which must outlive the engine. The program and the
// tests call this one function, so both build the same layouts. The ads come from `ads` (which must
// outlive the engine); without it the screens have none.
void registerGame(Engine& engine, GameAssets& assets, const AdServices* ads = nullptr);

} // namespace kd
