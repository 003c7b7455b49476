#pragma once

#include "teams/CpuLevel.h"
#include "teams/StrikePlanner.h"

#include <vector>

namespace kd {

class Engine;
class GameObject;
class Random;

// The pitch as the CPU sees it before a strike: from its own side (attacking the goal at negative x)
// and from the human's, whose threats it weighs. The objects of each side's discs are in `discs` and
// `humanDiscs`, in the order of cpu.own and human.own.
struct CpuTable {
    TableView cpu;
    TableView human;
    std::vector<GameObject*> discs;
    std::vector<GameObject*> humanDiscs;
};
CpuTable readCpuTable(Engine& engine);

// Whether the human side has a clean line at the CPU's goal or the ball lies in the CPU's own third.
bool humanThreatens(const CpuTable& table);

// The Pro level's choice, before its aim error: the cleanest line through the ball at goal (as the strong
// bot plays), or a clearance away from its own goal when the human threatens and it has no good line.
ShotPlan proStrike(const CpuTable& table);

// `direction` turned by an error drawn uniformly in ±`maxDegrees`.
Vec2 withAimError(Vec2 direction, float maxDegrees, Random& random);

// Degrees of aim error a level keeps (none for Classic, whose aim has its own rules).
float aimErrorDegrees(CpuLevel level);

} // namespace kd
