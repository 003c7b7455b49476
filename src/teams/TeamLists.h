#pragma once

#include <vector>

namespace kd {

class GameObject;

// The units of each side of the match being played, in slot order, and the human sides' stored picks
// as the line-up read them. The line-ups fill them; the match's sequences move the teams through them.
// The lists point into the match screen and are emptied with it.
struct TeamLists {
    std::vector<GameObject*> playerTeam; // side 1's units
    int playerFormation = 0;
    int playerFlag = 0;
    std::vector<GameObject*> player2Team; // the second human's units
    int player2Formation = 0;
    int player2Flag = 1;
    std::vector<GameObject*> myTeam; // the CPU's units
};

} // namespace kd
