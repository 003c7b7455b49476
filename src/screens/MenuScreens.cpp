/*
 * Defines three overloads that take just an engine and do nothing.
 */
#include "screens/MenuScreens.h"

#include "engine/Engine.h"

namespace kd {

void buildMenuScreen(Engine&) {}
void buildSettingsScreen(Engine&) {}
void registerAlertResource(Engine&) {}

} // namespace kd
