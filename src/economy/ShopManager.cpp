/*
 * Routes taps on the shop hub to its pages or the menu: each row shares one press handler and
 * differs only in its delay and the screen it then opens, while Escape skips the delay.
 */
#include "economy/ShopManager.h"

#include "core/ScreenNames.h"
#include "engine/Engine.h"

namespace kd {

void ShopManager::awake() {
    ShopScreen::awake();
    const auto pressAndTap = [this](GameObject& hit) {
        animateButton(hit);
        playSfx(tapSfx);
        return true;
    };
    table = {
        {"shopItem_1", {pressAndTap, 0.5f, [this] { open(screens::kShopFormation); }}},
        {"shopItem_2", {pressAndTap, 0.5f, [this] { open(screens::kShopTeam); }}},
        {"Btn-Back", {pressAndTap, 1.0f, [this] { open(screens::kMenu); }}},
    };
}

void ShopManager::afterTapTest() {
    if (engine().input().getKeyDown("escape")) open(screens::kMenu);
}

} // namespace kd
