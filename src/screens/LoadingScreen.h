#pragma once

namespace kd {

class Engine;
class GameAssets;

// The "Loading" screen: the game's name over a dark backdrop and a bar that fills at an uneven pace,
// a ball riding its edge, before the main menu.
void buildLoadingScreen(Engine& engine, GameAssets& assets);
// Has the library's worker make what the screen shows (and the sounds it gets ready) before it is built,
// while the window opens: the screen then makes next to nothing on its first frame.
void prepareLoadingScreen(GameAssets& assets);

} // namespace kd
