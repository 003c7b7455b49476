/*
 * Sets the clock for menu screens and fills the header's 3-D texts from the store; MenuManager
 * calls prepareMenuClock too, so a change there reaches both menus.
 */
#include "frontend/MenuController.h"

#include "core/Check.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "frontend/CounterText.h"
#include "frontend/PrefKeys.h"

#include <string>

namespace kd {

void prepareMenuClock(Engine& engine) {
    Time& time = engine.time();
    time.timeScale = 1.0f;
    time.fixedDeltaTime = 0.02f;
    time.targetFrameRate = 60;
}

void MenuController::awake() {
    prepareMenuClock(engine());
    // Both objects are checked before either text is written, since the lines below dereference
    // them directly.
    require(playerWins && playerWins->getComponent<TextMesh>(), "the menu header has no 'playerWins' 3-D text");
    require(playerMoney && playerMoney->getComponent<TextMesh>(), "the menu header has no 'playerMoney' 3-D text");
    const Preferences& prefs = engine().prefs();
    playerWins->getComponent<TextMesh>()->text = counterText(prefs.getInt(keys::kPlayerWins));
    playerMoney->getComponent<TextMesh>()->text = counterText(prefs.getInt(keys::kPlayerMoney));
}

} // namespace kd
