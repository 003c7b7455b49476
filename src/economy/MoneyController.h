#pragma once

#include "economy/ShopScreen.h"

namespace kd {

// The coin screen "BuyCoin": three coin packs ("coinPack_1" … "coinPack_3") that add 200, 500 and 2500
// coins to the balance at once, and "Btn-Back" to the menu. Escape, once released, leaves for the menu too.
class MoneyController : public ShopScreen {
public:
    AudioClipPtr coinsCheckout;
    AudioClipPtr tapSfx;

    void awake() override;

protected:
    void afterTapTest() override;

private:
    bool addPack(GameObject& pack, std::int32_t coins);
};

} // namespace kd
