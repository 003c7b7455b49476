#pragma once

#include "engine/Component.h"

#include <string>

namespace kd {

// What a shop item is: plain data set by the page's layout.
class ShopItemProperties : public Component {
public:
    int itemIndex = 0; // the item's identity; its purchase is stored as "shopItem-" + itemIndex
    int itemPrice = 0; // coins
    // The key a purchase also stores 1 under, so the team or formation it sells counts as bought
    // ("shopTeam-4", "shopFormation-3"); empty for an item that unlocks nothing.
    std::string unlockKey;
};

} // namespace kd
