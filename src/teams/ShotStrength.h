#pragma once

namespace kd::shot {

// How hard a flick strikes a disc: a human's pull, and a CPU above Classic, which strikes as a human's
// full pull does for its team.

// Strength per world unit of (capped) pull.
inline constexpr float kPowerPerUnit = 9.0f;
// The longest pull that counts, in world units.
inline constexpr float kFullPullLength = 3.0f;
// Team power adds power/35 of the base strength on top.
inline constexpr float kTeamPowerDivisor = 35.0f;
// Very strong shots are damped so a disc never outruns what the pitch can hold.
inline constexpr float kStrongShot = 40.0f;
inline constexpr float kStrongShotDamping = 0.85f;
inline constexpr float kShotDivisor = 1.25f;
// Stronger than this counts as a shot in the match statistics, up to it as a pass.
inline constexpr float kPassLimit = 24.0f;

// The impulse of a full pull for a team of power `teamPower` (3 … 9 in the team table: 23.5 … 27.2).
inline float fullPullImpulse(float teamPower) {
    float strength = kPowerPerUnit * kFullPullLength * (teamPower / kTeamPowerDivisor + 1.0f);
    if (strength >= kStrongShot) strength *= kStrongShotDamping;
    return strength / kShotDivisor;
}

} // namespace kd::shot
