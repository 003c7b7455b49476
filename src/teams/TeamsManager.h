#pragma once

#include "core/Types.h"

namespace kd {

class Preferences;

// The team table: for each team id a record (power, time value, aim value, free flag) carried as the
// x, y, z and w of a Vec4. Team ids index every flag list of the game.
class TeamsManager {
public:
    static constexpr int kTeamCount = 32;

    // Record of `_teamID`; ids outside 0 … 31 (negative ones included) get (3, 3, 0, 1).
    static Vec4 getTeamSettings(int _teamID);
    // Free in the table, or bought ("shopTeam-" with the id stored as 1); the store is asked only about a
    // team that is not free.
    static bool isUnlocked(const Preferences& prefs, int _teamID);
};

} // namespace kd
