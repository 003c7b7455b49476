#pragma once

namespace kd {

class Engine;
class GameAssets;

// The "Loading" screen: the game's name over a dark backdrop and a bar that fills at an uneven pace,
// a ball riding its edge, before the main menu.
void buildLoadingScreen(Engine& engine, GameAssets& assets);

} // namespace kd
