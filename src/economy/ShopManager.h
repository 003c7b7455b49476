#pragma once

#include "economy/ShopScreen.h"

namespace kd {

// The shop hub "Shop-vx": the balance, and the way to the page of formations ("shopItem_1"), the page of
// teams ("shopItem_2") and back to the menu ("Btn-Back"). Escape leaves for the menu at once.
class ShopManager : public ShopScreen {
public:
    AudioClipPtr tapSfx;

    void awake() override;

protected:
    void afterTapTest() override;
};

} // namespace kd
