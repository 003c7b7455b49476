/*
 * Gives the shop screens their shared balance text, tap loop and scene changes. A derived awake()
 * calls this one and then fills the table that tapManager() dispatches through.
 */
#include "economy/ShopScreen.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "frontend/CounterText.h"
#include "presentation/ButtonPress.h"

#include <string>

namespace kd {

void ShopScreen::awake() {
    // Checked up front because the text is dereferenced below without another test.
    require(playerMoney && playerMoney->getComponent<TextMesh>(), "the shop screen has no 'playerMoney' 3-D text");
    availableMoney = engine().prefs().getInt(keys::kPlayerMoney);
    // Not refreshed later: every change of the balance here is followed by a reload.
    playerMoney->getComponent<TextMesh>()->text = counterText(availableMoney);
}

void ShopScreen::update() {
    if (canTap) tapManager();
    // Runs outside the canTap test, so the back key still works while a press animation holds the
    // gate closed.
    afterTapTest();
}

void ShopScreen::tapManager() { startRoutine(dispatchTap(engine(), table, lastTap)); }

void ShopScreen::animateButton(GameObject& button) {
    startRoutine(kd::animateButton(ObjectHandle(&button), buttonAnimationSpeed, canTap, engine().time()));
}

void ShopScreen::playSfx(const AudioClipPtr& clip) { AudioSource::on(gameObject()).playUnlessBusy(clip); }

void ShopScreen::reloadScreen() { engine().loadScene(engine().activeSceneName()); }

void ShopScreen::open(const char* screen) { engine().loadScene(screen); }

} // namespace kd
