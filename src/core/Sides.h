#pragma once

namespace kd::tags {

// Side 1, the device's first player; moves on odd rounds.
inline constexpr const char* kPlayer = "Player";
// The second human in two-player matches; moves on even rounds.
inline constexpr const char* kPlayer2 = "Player_2";
// The CPU side; moves on even rounds when there is no second human.
inline constexpr const char* kOpponent = "Opponent";
inline constexpr const char* kBall = "ball";
inline constexpr const char* kMainCamera = "MainCamera";

} // namespace kd::tags
