#pragma once

#include "app/Options.h"
#include "teams/StrikePlanner.h"

#include <random>

namespace kd {

// Picks a shot as a player would. Casual: a disc near the ball, aimed at the ball with a few degrees of
// error and a pull of its own choosing. Strong: the cleanest line through the ball at goal, at full pull
// (cleanestStrike).
ShotPlan planShot(const TableView& view, BotStrength strength, std::mt19937& rng);

} // namespace kd
