#pragma once

namespace kd {

class Engine;
class GameAssets;

// The main menu "_Menu".
void buildMenuScreen(Engine& engine, GameAssets& assets);
// Asks the library's worker to make the slowest art of the menu ahead of its first visit (see
// GameAssets::prepare).
void prepareMenuArt(GameAssets& assets);

} // namespace kd
