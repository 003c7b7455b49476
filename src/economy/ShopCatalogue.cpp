/*
 * Builds the shop's offers by walking the formation and team tables in id order and skipping the
 * free entries. The lists are built afresh on each call and hold no record of what is owned.
 */
#include "economy/ShopCatalogue.h"

#include "core/PrefKeys.h"
#include "teams/FormationManager.h"
#include "teams/TeamsManager.h"

#include <cmath>

namespace kd {

namespace {

constexpr int kCoinsPerTeamPoint = 50;

} // namespace

std::vector<ShopOffer> formationOffers() {
    std::vector<ShopOffer> offers;
    for (int id = 0; id < FormationManager::formations; ++id) {
        const FormationInfo info = FormationManager::getFormationInfo(id);
        if (info.free) continue;
        offers.push_back({.itemIndex = id, .price = info.value, .id = id, .unlockKey = keys::shopFormation(id)});
    }
    return offers;
}

std::vector<ShopOffer> teamOffers() {
    std::vector<ShopOffer> offers;
    for (int id = 0; id < TeamsManager::kTeamCount; ++id) {
        const TeamRecord team = TeamsManager::getTeamSettings(id);
        if (team.free) continue;
        const float points = team.power + team.timeValue + team.aim;
        // Points are rounded before the multiplication, so each price is a multiple of 50: a total
        // of 21.4 points becomes 21 and costs 1050 coins.
        offers.push_back({.itemIndex = kTeamItemBase + id,
                          .price = static_cast<int>(std::lround(points)) * kCoinsPerTeamPoint,
                          .id = id,
                          .unlockKey = keys::shopTeam(id)});
    }
    return offers;
}

} // namespace kd
