#pragma once

namespace kd {

class Engine;

namespace screens {
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kDemo = "Demo";
} // namespace screens

// Registers every screen of the game in list order (position 0 is the loading screen) and the named
// resources. The program and the tests call this one function, so both build the same layouts.
void registerGame(Engine& engine);

} // namespace kd
