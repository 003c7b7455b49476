#pragma once

namespace kd {

class Engine;

namespace screens {
inline constexpr const char* kMenu = "_Menu";
inline constexpr const char* kSettings = "Settings";
} // namespace screens

namespace resources {
// A short pop-up for a refused action, shown for 2 s.
inline constexpr const char* kAlert = "Alert";
} // namespace resources

// The main menu "_Menu".
void buildMenuScreen(Engine& engine);
// The settings screen "Settings".
void buildSettingsScreen(Engine& engine);
// Registers the "Alert" resource.
void registerAlertResource(Engine& engine);

} // namespace kd
