#pragma once

#include "core/Types.h"

#include <string>

namespace kd {

class Preferences;

// What a formation costs and whether it comes free.
struct FormationInfo {
    int value = 0;    // coins in the shop
    bool free = true; // false: sold in the shop, locked until bought

    bool operator==(const FormationInfo&) const = default;
};

// The five formations: where each of a team's five units stands (slot 0 is the goalkeeper), written for
// side 1, which defends the goal at negative x. Side 2 mirrors x itself.
class FormationManager {
public:
    static constexpr int formations = 5;
    static constexpr float fixedZ = -0.5f;
    static constexpr float yFixer = -0.75f;

    // Slot position on the pitch; (0, 0, 0) for a formation or slot outside 0 … 4.
    static Vec3 getPositionInFormation(int _formationIndex, int _UnitIndex);
    // Unknown ids get the last row.
    static FormationInfo getFormationInfo(int _formationID);
    // "1-2-2", "1-3-1", …; unknown ids get "1-2-2".
    static std::string getFormationString(int _formationID);
    // Free in the table, or bought ("shopFormation-" with the id stored as 1); the store is asked only
    // about a formation that is not free.
    static bool isUnlocked(const Preferences& prefs, int _formationID);
};

} // namespace kd
