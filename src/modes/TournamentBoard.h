#pragma once

#include "engine/Component.h"

#include <array>
#include <vector>

namespace kd {

class GameObject;
class TournamentManager;

// Dresses the bracket that the tournament screen's manager has filled, so a player reads it at a glance:
// the human's team and its way through the rounds in gold, the teams a round has knocked out dimmed and
// the winners' lines lit, the next opponent marked, the next match announced, and Start's label saying
// what Start will do (play, collect the prize, or close a tournament the human is out of).
class TournamentBoard : public Component {
public:
    // One bracket position's dressing; every object is optional.
    struct Position {
        GameObject* card = nullptr;    // Image behind the flag and the name; dimmed once knocked out
        GameObject* flag = nullptr;    // the manager's bracket position (its Image is the flag)
        GameObject* name = nullptr;    // Text with the team's name
        GameObject* unknown = nullptr; // shown while the team is not known yet
        GameObject* human = nullptr;   // the human's mark (frame and tag)
        GameObject* rival = nullptr;   // the next opponent's mark
        // The line from this position towards the winner's place in the next column, and the piece
        // that enters this position from the column before.
        std::vector<GameObject*> out;
        GameObject* in = nullptr;
    };

    TournamentManager* manager = nullptr;
    std::array<std::vector<Position>, 4> columns; // entrants, semi-finalists, finalists, champion
    GameObject* roundText = nullptr;              // Text: which match comes next, or how it ended
    GameObject* matchText = nullptr;              // Text: who plays it, or what Start does
    GameObject* startLabel = nullptr;             // Text on the Start button
    GameObject* quitButton = nullptr;             // hidden once the tournament is over

    // Runs after the manager's (an earlier component of the same object), which fills the bracket.
    void awake() override;

private:
    void dressPositions();
    void announce();
};

} // namespace kd
