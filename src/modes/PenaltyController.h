#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "match/KickTally.h"
#include "modes/PenaltyCounters.h"

#include <string>
#include <vector>

namespace kd {

class BoxCollider;
class GameObject;

// The shoot-out's bookkeeping, beside the match controller on the penalty screen: counts the kicks,
// keeps each side's results and lights their lamps, and keeps only the goal trigger that the kicker
// attacks live. The counts live in the run's PenaltyCounters. Ten kicks, side 1 first; the tenth record ends the match.
class PenaltyController : public Component, public KickTally {
public:
    // Kicks after which the shoot-out is over.
    static constexpr int kKicks = 10;

    std::vector<GameObject*> player1Lights;    // side 1's lamps in kick order; shown = scored
    std::vector<GameObject*> player2Lights;    // side 2's, at least as many
    GameObject* playerGoalTrigger = nullptr;   // with a BoxCollider; counts goals for side 2
    GameObject* opponentGoalTrigger = nullptr; // with a BoxCollider; counts goals for side 1

    void awake() override;
    void update() override;

    // Records one kick by `player` ("Player", "Opponent", "Player_2"; anything else only advances the
    // count): `result` 1 scored, 0 not. After the tenth, ends the match 0.2 s later unless it has ended.
    Routine updateResultArray(std::string player, int result) override;

private:
    PenaltyCounters* counts_ = nullptr; // the run's, from awake on
    BoxCollider* playerGoalBox_ = nullptr;
    BoxCollider* opponentGoalBox_ = nullptr;

    // Only the trigger that counts for the side now kicking is live.
    void switchGoalTriggers();
    void showLamps(const std::vector<int>& results, const std::vector<GameObject*>& lamps);
};

} // namespace kd
