#pragma once

namespace kd {

// How the CPU plays. The values are the integers stored under "CpuLevel", so they never change.
enum class CpuLevel : int {
    Classic = 0, // the original CPU: a pass beside the ball, every turn
    Pro = 1,     // shoots through the ball at the goal at full strength, clears when threatened
    Legend = 2,  // tries many strikes in a copy of the pitch and plays the best
};

inline constexpr int kCpuLevelCount = 3;

// The level a stored integer stands for: a store without the key, or with a value no screen writes,
// plays Classic.
constexpr CpuLevel cpuLevelFromStored(int stored) {
    return stored > 0 && stored < kCpuLevelCount ? static_cast<CpuLevel>(stored) : CpuLevel::Classic;
}

constexpr int storedValue(CpuLevel level) { return static_cast<int>(level); }

} // namespace kd
