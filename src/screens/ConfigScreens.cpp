/*
 * Gives both configuration screen builders empty bodies taking only the engine.
 */
#include "screens/ConfigScreens.h"

#include "engine/Engine.h"

namespace kd {

void buildConfigScreen(Engine&) {}
void buildStadiumScreen(Engine&) {}

} // namespace kd
