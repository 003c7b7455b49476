#include "economy/ShopController.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "economy/ShopItemProperties.h"
#include "engine/Engine.h"
#include "engine/Render.h"

namespace kd {

namespace {

constexpr float kReloadSeconds = 1.5f;

} // namespace

void ShopController::awake() {
    ShopScreen::awake();
    showOwnedItems();
    const auto buy = [this](GameObject& hit) { return purchase(hit); };
    const auto reload = [this] { reloadScreen(); };
    table = {
        {"shopItem_1", {buy, kReloadSeconds, reload}},
        {"shopItem_2", {buy, kReloadSeconds, reload}},
        {"shopItem_3", {buy, kReloadSeconds, reload}},
        {"Btn-Back",
         {[this](GameObject& hit) {
              animateButton(hit);
              return true;
          },
          1.0f, [this] { open(screens::kShop); }}},
    };
}

void ShopController::showOwnedItems() {
    const Preferences& prefs = engine().prefs();
    for (GameObject* item : totalItemsForSale) {
        const auto* props = item ? item->getComponent<ShopItemProperties>() : nullptr;
        require(props != nullptr, "a shop item has no ShopItemProperties");
        if (prefs.getInt(keys::shopItem(props->itemIndex)) != 1) continue;
        if (auto* renderer = item->getComponent<MeshRenderer>()) renderer->material.color = kOwnedTint;
        if (auto* collider = item->getComponent<BoxCollider>()) collider->setEnabled(false);
    }
}

bool ShopController::purchase(GameObject& item) {
    const auto* props = item.getComponent<ShopItemProperties>();
    require(props != nullptr, "shop item '" + item.name() + "' has no ShopItemProperties");
    Preferences& prefs = engine().prefs();
    // The page shows a purchase only after its reload, and the gate opens again well before that: a
    // second tap on the item in between must find it owned, not pay for it again.
    if (prefs.getInt(keys::shopItem(props->itemIndex)) == 1) return false;
    if (availableMoney < props->itemPrice) return false;
    animateButton(item);
    availableMoney -= props->itemPrice;
    saveName = keys::shopItem(props->itemIndex);
    // The price and what it bought go in together: a crash keeps both or neither.
    prefs.commitAsOne([&] {
        prefs.setInt(keys::kPlayerMoney, availableMoney);
        prefs.setInt(saveName, 1);
        if (!props->unlockKey.empty()) prefs.setInt(props->unlockKey, 1);
    });
    playSfx(coinsCheckout);
    return true;
}

void ShopController::afterTapTest() {
    if (engine().input().getKeyDown("escape")) open(screens::kShop);
}

} // namespace kd
