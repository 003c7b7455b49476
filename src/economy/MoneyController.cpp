/*
 * Runs a coin screen that credits a pack on the tap itself. Each pack row calls addPack(), which
 * stores the new balance, and the row's delayed step reloads the screen to show it.
 */
#include "economy/MoneyController.h"

#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"

namespace kd {

namespace {

constexpr float kReloadSeconds = 1.5f;

} // namespace

void MoneyController::awake() {
    ShopScreen::awake();
    const auto pack = [this](std::int32_t coins) {
        return TapRow{[this, coins](GameObject& hit) { return addPack(hit, coins); }, kReloadSeconds,
                      [this] { reloadScreen(); }};
    };
    table = {
        {"coinPack_1", pack(200)},
        {"coinPack_2", pack(500)},
        {"coinPack_3", pack(2500)},
        {"Btn-Back",
         {[this](GameObject& hit) {
              animateButton(hit);
              playSfx(tapSfx);
              return true;
          },
          1.0f, [this] { open(screens::kMenu); }}},
    };
}

void MoneyController::afterTapTest() {
    if (engine().input().getKeyUp("escape")) open(screens::kMenu);
}

// The sum starts from availableMoney, so that field must move along with the store: 300 plus the
// 500 pack stores 800, and a further 200 before the reload stores 1000.
bool MoneyController::addPack(GameObject& pack, std::int32_t coins) {
    animateButton(pack);
    // Held at the top of the range rather than wrapping round to a debt.
    availableMoney = saturatingAdd(availableMoney, coins);
    engine().prefs().setInt(keys::kPlayerMoney, availableMoney);
    playSfx(coinsCheckout);
    return true;
}

} // namespace kd
