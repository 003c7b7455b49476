#pragma once

namespace kd {

class Engine;
class GameAssets;

// The settings screen "Settings".
void buildSettingsScreen(Engine& engine, GameAssets& assets);
// Asks the library's worker to make the slowest art of the settings screen ahead of its first visit
// (see GameAssets::prepare).
void prepareSettingsArt(GameAssets& assets);

} // namespace kd
