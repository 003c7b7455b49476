#pragma once

namespace kd {

class Engine;

// The "Loading" screen: the game's name over a dark backdrop and a bar that fills over about 1.5 s of
// game time, then the next screen.
void buildLoadingScreen(Engine& engine);

} // namespace kd
