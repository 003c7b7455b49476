#pragma once

#include "core/ScreenNames.h"

namespace kd {

class Engine;

// The team screen "Config-vx" and the ground screen "StadiumSelect".
void buildConfigScreen(Engine& engine);
void buildStadiumScreen(Engine& engine);

} // namespace kd
