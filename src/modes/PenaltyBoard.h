#pragma once

#include "engine/Component.h"

#include <vector>

namespace kd {

class GameObject;
struct MatchState;
struct PenaltyCounters;

// What the shoot-out's header tells the player beyond the lamps: which kick this is and who takes it,
// a mark on each missed kick and a ring round the lamp of the kick being taken.
class PenaltyBoard : public Component {
public:
    GameObject* kickText = nullptr;                        // with a Text: "KICK 3 / 10"
    GameObject* whoText = nullptr;                         // with a Text: who kicks, who keeps goal
    std::vector<GameObject*> player1Misses, player2Misses; // one per lamp, shown for a missed kick
    std::vector<GameObject*> player1Rings, player2Rings;   // one per lamp, shown for the kick being taken

    void awake() override;
    void lateUpdate() override;

private:
    const PenaltyCounters* counts_ = nullptr; // the run's, from awake on
    const MatchState* match_ = nullptr;       // the run's, from awake on
};

} // namespace kd
