/*
 * Holds the fixed team table and answers whether a team is unlocked, combining the table's free
 * mark with the stored purchase. It keeps no state of its own.
 */
#include "teams/TeamsManager.h"

#include "core/PrefKeys.h"
#include "core/Preferences.h"

#include <cstdint>

namespace kd {

TeamRecord TeamsManager::getTeamSettings(int _teamID) {
    // One unsigned comparison covers negative ids too.
    if (static_cast<std::uint32_t>(_teamID) > 31u) return {3, 3, 0, true};
    // Ids with equal values share a row. Ids 4, 5 and 8 stand apart from 14, 15 and 18 only
    // because they are not free.
    switch (_teamID) {
    case 0: return {7, 5, 3, true};
    case 1: return {5, 6, 5, true};
    case 2: return {4, 8, 2, true};
    case 3:
    case 13:
    case 23: return {3, 6, 6, true};
    // Italy, Spain and Portugal are sold in the shop.
    case 4: return {9, 3, 2, false};
    case 14:
    case 24: return {9, 3, 2, true};
    case 5: return {3, 10, 3, false};
    case 15:
    case 25: return {3, 10, 3, true};
    case 6:
    case 16:
    case 26: return {5, 7, 4, true};
    case 7:
    case 17:
    case 27: return {4, 9, 5, true};
    case 8: return {8, 3, 7, false};
    case 18:
    case 28: return {8, 3, 7, true};
    case 10:
    case 20:
    case 30: return {3, 9, 5, true};
    case 12:
    case 22: return {4, 8, 4, true};
    case 31: return {4, 3, 5, true};
    default: return {5, 6, 2, true}; // 9, 11, 19, 21, 29
    }
}

bool TeamsManager::isUnlocked(const Preferences& prefs, int _teamID) {
    // The table decides first, so a stored value cannot lock a free team.
    return getTeamSettings(_teamID).free || prefs.getInt(keys::shopTeam(_teamID)) == 1;
}

} // namespace kd
