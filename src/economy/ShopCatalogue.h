#pragma once

// What the shop sells: the teams and formations that their tables do not mark free, each once.

#include <string>
#include <vector>

namespace kd {

struct ShopOffer {
    int itemIndex = 0;     // "shopItem-" + this records the purchase
    int price = 0;         // coins
    int id = 0;            // the team or formation id
    std::string unlockKey; // "shopTeam-<id>" or "shopFormation-<id>"
};

// Item indices of teams start here, so no team shares a purchase key with a formation (0 … 4).
inline constexpr int kTeamItemBase = 100;

// The formations not free in the formation table, by id; a formation's price is the first value of its
// info record.
std::vector<ShopOffer> formationOffers();
// The teams not free in the team table, by id; a team costs 50 coins a point of power, time and aim.
std::vector<ShopOffer> teamOffers();

} // namespace kd
