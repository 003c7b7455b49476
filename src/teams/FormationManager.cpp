/*
 * Answers questions about the fixed formations from constant tables and branches, keeping no state
 * of its own. The unlock check builds on the price lookup and is the one place that reads stored
 * preferences. Ids out of range raise no error: each lookup has its own fallback, and an unknown
 * id counts as free.
 */
#include "teams/FormationManager.h"

#include "core/PrefKeys.h"

namespace kd {

namespace {

// (x, y offset) per slot, before yFixer.
constexpr float kSlots[FormationManager::formations][5][2] = {
    {{-15, 0}, {-10, 5}, {-10, -5}, {-4.5f, 2}, {-4.5f, -2}},
    {{-14, 0}, {-9.5f, 0}, {-7, 3.5f}, {-7, -3.5f}, {-3, 0}},
    {{-15, 0}, {-11, 3.5f}, {-11, -3.5f}, {-6, 0}, {-3, 0}},
    {{-14, 0}, {-11, 5.5f}, {-11, 2}, {-11, -2}, {-11, -5.5f}},
    {{-15, 0}, {-12.5f, 2.5f}, {-9, 4.5f}, {-5, 5.5f}, {-1.5f, 5.5f}},
};

} // namespace

Vec3 FormationManager::getPositionInFormation(int _formationIndex, int _UnitIndex) {
    if (_formationIndex < 0 || _formationIndex >= formations || _UnitIndex < 0 || _UnitIndex >= 5) return {0, 0, 0};
    const float* slot = kSlots[_formationIndex][_UnitIndex];
    // Slot 1 of formation 0 is stored as (-10, 5) and comes out as (-10, 4.25, -0.5).
    return {slot[0], slot[1] + yFixer, fixedZ};
}

FormationInfo FormationManager::getFormationInfo(int _formationID) {
    if (_formationID >= 0 && _formationID <= 2) return {100, true};
    // 1-4-0 and 1-1-1-1-1 are sold in the shop, at their first value.
    if (_formationID == 3) return {200, false};
    if (_formationID == 4) return {300, false};
    return {300, true};
}

std::string FormationManager::getFormationString(int _formationID) {
    switch (_formationID) {
    case 1: return "1-3-1";
    case 2: return "1-2-1-1";
    case 3: return "1-4-0";
    case 4: return "1-1-1-1-1";
    default: return "1-2-2";
    }
}

bool FormationManager::isUnlocked(const Preferences& prefs, int _formationID) {
    // Formation 3 is not free, so it opens only when its key holds exactly 1.
    return getFormationInfo(_formationID).free || prefs.getInt(keys::shopFormation(_formationID)) == 1;
}

} // namespace kd
