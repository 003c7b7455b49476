#pragma once

#include "core/ScreenNames.h"

namespace kd {

class Engine;
class GameAssets;

namespace resources {
// A short pop-up for a refused action. Its root has a RectTransform and no canvas: parent it to the
// screen's "Canvas" without keeping world placement, and destroy it after kAlertSeconds.
inline constexpr const char* kAlert = "Alert";
// The child whose Text carries the message.
inline constexpr const char* kAlertText = "AlertText";
inline constexpr const char* kAlertDefaultMessage = "Pick two different teams";
inline constexpr float kAlertSeconds = 2.0f;
} // namespace resources

// The main menu "_Menu".
void buildMenuScreen(Engine& engine, GameAssets& assets);
// The settings screen "Settings".
void buildSettingsScreen(Engine& engine, GameAssets& assets);
// Ask the library's worker to make the slowest art of the menu and of the settings screen ahead of
// their first visits (see GameAssets::prepare).
void prepareMenuArt(GameAssets& assets);
void prepareSettingsArt(GameAssets& assets);
// Registers the "Alert" resource.
void registerAlertResource(Engine& engine, GameAssets& assets);

} // namespace kd
