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
        const Vec4 info = FormationManager::getFormationInfo(id);
        if (info.y == 1.0f) continue;
        offers.push_back({.itemIndex = id,
                          .price = static_cast<int>(std::lround(info.x)),
                          .id = id,
                          .unlockKey = keys::shopFormation(id)});
    }
    return offers;
}

std::vector<ShopOffer> teamOffers() {
    std::vector<ShopOffer> offers;
    for (int id = 0; id < TeamsManager::kTeamCount; ++id) {
        const Vec4 team = TeamsManager::getTeamSettings(id);
        if (team.w == 1.0f) continue;
        const float points = team.x + team.y + team.z;
        offers.push_back({.itemIndex = kTeamItemBase + id,
                          .price = static_cast<int>(std::lround(points)) * kCoinsPerTeamPoint,
                          .id = id,
                          .unlockKey = keys::shopTeam(id)});
    }
    return offers;
}

} // namespace kd
