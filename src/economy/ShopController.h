#pragma once

#include "economy/ShopScreen.h"

#include <string>
#include <vector>

namespace kd {

// A shop page ("ShopFormation-vx", "ShopTeam-vx"): up to three items ("shopItem_1" … "shopItem_3"), each
// with a ShopItemProperties, a MeshRenderer and a BoxCollider. An item the player can afford is bought on a
// tap and the page reloads; a bought item shows green and takes no more taps. "Btn-Back" and Escape lead
// back to the hub.
class ShopController : public ShopScreen {
public:
    AudioClipPtr coinsCheckout;
    std::vector<GameObject*> totalItemsForSale; // every item object of the page
    std::string saveName;                       // the purchase key written last
    // An owned item's card wears this tint. A soft green over the card's light face: it says owned at a
    // glance and keeps the card's dark writing readable, where a pure green would glare and drown it.
    static constexpr Color kOwnedTint{0.66f, 0.90f, 0.70f, 1.0f};

    void awake() override;

protected:
    void afterTapTest() override;

private:
    // False when the item is owned already or the balance is short of the price: then nothing happens.
    bool purchase(GameObject& item);
    void showOwnedItems();
};

} // namespace kd
