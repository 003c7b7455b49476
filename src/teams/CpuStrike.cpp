#include "teams/CpuStrike.h"

#include "core/Tags.h"
#include "engine/Random.h"

#include <cmath>

namespace kd {

namespace {

// The goal lines; the CPU defends the one at positive x.
constexpr float kGoalLineX = 15.3f;
// A human line at least this clean is a threat worth clearing.
constexpr float kThreatLine = 0.12f;
// Within this distance of its own goal line the ball is always a threat.
constexpr float kDangerDepth = 10.0f;
// With a line at least this clean the CPU shoots even when threatened: a shot on goal clears too.
constexpr float kConfidentLine = 0.22f;

} // namespace

CpuTable readCpuTable(Engine& engine) {
    CpuTable table;
    table.cpu = readTable(engine, tags::kOpponent, -kGoalLineX, &table.discs);
    table.human = readTable(engine, tags::kPlayer, kGoalLineX, &table.humanDiscs);
    return table;
}

bool humanThreatens(const CpuTable& table) {
    if (kGoalLineX - table.cpu.ball.at.x < kDangerDepth) return true;
    float line = 0.0f;
    cleanestStrike(table.human, &line);
    return line >= kThreatLine;
}

ShotPlan proStrike(const CpuTable& table) {
    float line = 0.0f;
    const ShotPlan shot = cleanestStrike(table.cpu, &line);
    if (line < kConfidentLine && humanThreatens(table)) return forwardStrike(table.cpu);
    return shot;
}

Vec2 withAimError(Vec2 direction, float maxDegrees, Random& random) {
    return maxDegrees > 0.0f ? turned(direction, random.range(-maxDegrees, maxDegrees)) : direction;
}

float aimErrorDegrees(CpuLevel level) {
    switch (level) {
    case CpuLevel::Pro: return 4.0f;
    case CpuLevel::Legend: return 1.5f;
    case CpuLevel::Classic: break;
    }
    return 0.0f;
}

} // namespace kd
