#pragma once

namespace kd {

// How a match is played. The values are the integers stored under "GameMode", so they never change.
enum class GameMode : int {
    AgainstCpu = 0, // side 2 is the CPU
    TwoPlayers = 1, // side 2 is a second human on the same device
};

// The mode a stored integer stands for: the menu writes only 0 and 1, and anything else is played as a
// match against the CPU.
constexpr GameMode gameModeFromStored(int stored) {
    return stored == static_cast<int>(GameMode::TwoPlayers) ? GameMode::TwoPlayers : GameMode::AgainstCpu;
}

constexpr int storedValue(GameMode mode) { return static_cast<int>(mode); }

} // namespace kd
