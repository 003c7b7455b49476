#pragma once

#include "core/Lists.h"
#include "core/Types.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "teams/CpuLevel.h"

#include <memory>
#include <vector>

namespace kd {

struct MatchState;
struct TeamLists;
struct TurnFlags;
class StrikeTrials;

class GameObject;

// The CPU side: lines up its team, and on each of its turns waits, picks a shooter, aims beside the
// ball and strikes.
class OpponentAI : public Component {
public:
    LazyList<TexturePtr> availableFlags; // unit texture per team id

    GameObject* target = nullptr;             // "ball"
    GameObject* PlayerBasketCenter = nullptr; // "PlayerBasketCenter": side 1's goal
    GameObject* gameController = nullptr;     // "GameController"
    float shootPower = 40.0f;
    int opponentFormation = 0;
    GameObject* bestShooter = nullptr;
    Vec3 directionToTarget{0.0f};
    // How it plays: stored "CpuLevel" (absent or unknown: Classic), read at set-up.
    CpuLevel level = CpuLevel::Classic;

    OpponentAI();
    ~OpponentAI() override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Waits, picks a shooter, aims beside the ball, strikes and hands over to the shot sequence; a shot
    // whose turn has closed by the end of the wait (a goal, the final whistle) is dropped.
    Routine shoot();

    // Glides the whole team into formation `_formationIndex`, mirrored for side 2.
    Routine changeFormation(int _formationIndex, float _speed);
    // Glides the first unit of `unit` to `pos` (its own depth kept).
    Routine goToPosition(std::vector<GameObject*> unit, Vec3 pos, float _speed);

    // The unit nearest the ball among those more than 1.5 beyond it in y (the later of equals), else a
    // random one.
    GameObject* chooseShooter();
    // How far beside the ball to aim for a shooter `yDifference` off its line; `scaleZ` is the unit's.
    static float aimOffset(float yDifference, float scaleZ);
    // The point the shooter aims at; also gives the angle (degrees) and y difference it decided on.
    static Vec3 targetPoint(const Vec3& shooter, const Vec3& ball, const Vec3& basket, float scaleZ, float& angle,
                            float& yd);
    // Unit vector, or zero for a vector shorter than 1e-5.
    static Vec3 safeNormalize(const Vec3& v);

private:
    // Legend: runs the trials a few a frame until `seconds` of game time have passed.
    Routine thinkAhead(float seconds);
    // Above Classic: the shooter and the impulse of the strike to play now.
    Vec3 levelStrike();
    Vec3 levelPenaltyKick();
    float teamPower() const;

    std::unique_ptr<StrikeTrials> trials_; // Legend's, for the turn being thought over
    TurnFlags* turn_ = nullptr;            // the run's, from awake on
    TeamLists* teams_ = nullptr;           // the run's, from awake on
    MatchState* match_ = nullptr;          // the run's, from awake on
};

} // namespace kd
