#pragma once

#include <array>
#include <cstddef>

namespace kd {

// The two sides of a match. Side 1 is the device's first player; side 2 the CPU or the second human.
// The values are the side numbers the game's names and messages carry ("P1…", "Player 2").
enum class Side : int { One = 1, Two = 2 };

inline constexpr std::array<Side, 2> kSides{Side::One, Side::Two};

constexpr Side otherSide(Side side) { return side == Side::One ? Side::Two : Side::One; }

// Where a side's entry sits in a list of two ordered side 1, side 2.
constexpr std::size_t sideIndex(Side side) { return side == Side::One ? 0 : 1; }

} // namespace kd
