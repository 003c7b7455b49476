#pragma once

namespace kd {

class Preferences;

// One row of the team table. The values stay floats because every reader scales by them.
struct TeamRecord {
    float power = 0.0f;     // 3 … 9: how hard the team's shots go
    float timeValue = 0.0f; // seconds added to the side's shot clock
    float aim = 0.0f;       // 0 … 7: how long the aim arrow grows
    bool free = true;       // false: sold in the shop, locked until bought

    bool operator==(const TeamRecord&) const = default;
};

// The team table: for each team id its record. Team ids index every flag list of the game.
class TeamsManager {
public:
    static constexpr int kTeamCount = 32;

    // Record of `_teamID`; ids outside 0 … 31 (negative ones included) get power 3, time 3, aim 0, free.
    static TeamRecord getTeamSettings(int _teamID);
    // Free in the table, or bought ("shopTeam-" with the id stored as 1); the store is asked only about a
    // team that is not free.
    static bool isUnlocked(const Preferences& prefs, int _teamID);
};

} // namespace kd
