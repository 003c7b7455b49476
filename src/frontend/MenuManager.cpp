#include "frontend/MenuManager.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "frontend/ButtonTap.h"
#include "frontend/CounterText.h"
#include "frontend/MenuController.h"

#include <string>

namespace kd {

void MenuManager::awake() {
    prepareMenuClock(engine());
    Preferences& prefs = engine().prefs();
    require(playerWins && playerWins->getComponent<Text>(), "the menu has no 'playerWins' text");
    require(playerMoney && playerMoney->getComponent<Text>(), "the menu has no 'playerMoney' text");
    playerWins->getComponent<Text>()->text = counterText(prefs.getInt(keys::kPlayerWins));
    playerMoney->getComponent<Text>()->text = counterText(prefs.getInt(keys::kPlayerMoney));
    if (prefs.getInt(keys::kDefaultPref) == 0) {
        // The guard goes in with the defaults, or a crash between them would leave the switches unwritten for good.
        prefs.commitAsOne([&] {
            SetDefaults();
            prefs.setInt(keys::kDefaultPref, 1);
        });
    }
    // After the menu's own writes, which may be the first to find the store's file failing.
    if (unsavedNotice) unsavedNotice->setActive(!prefs.savesProgress());
}

void MenuManager::SetDefaults() {
    Preferences& prefs = engine().prefs();
    prefs.setInt(keys::kSoundPref, 1);
    prefs.setInt(keys::kMusicPref, 1);
    prefs.setInt(keys::kVibroPref, 1);
}

void MenuManager::chooseMode(GameMode gameMode, int isTournament, int isPenalty, const char* screen) {
    playButtonTap(engine());
    // All three every time, so no earlier choice (say, tournament) lingers into this one.
    Preferences& prefs = engine().prefs();
    prefs.commitAsOne([&] {
        prefs.setInt(keys::kGameMode, storedValue(gameMode));
        prefs.setInt(keys::kIsTournament, isTournament);
        prefs.setInt(keys::kIsPenalty, isPenalty);
    });
    engine().loadScene(screen);
}

void MenuManager::SinglePlayer() { chooseMode(GameMode::AgainstCpu, 0, 0, screens::kConfig); }
void MenuManager::TwoPlayer() { chooseMode(GameMode::TwoPlayers, 0, 0, screens::kConfig); }
void MenuManager::Turnament() { chooseMode(GameMode::AgainstCpu, 1, 0, screens::kConfig); }
void MenuManager::PaneltyKick() { chooseMode(GameMode::AgainstCpu, 0, 1, screens::kPenalty); }

void MenuManager::OnShopBtn() {
    playButtonTap(engine());
    engine().loadScene(screens::kShop);
}

void MenuManager::AddCoins() {
    playButtonTap(engine());
    engine().loadScene(screens::kBuyCoin);
}

void MenuManager::SettingButton() {
    playButtonTap(engine());
    engine().loadScene(screens::kSettings);
}

void MenuManager::OnFreeCoin() { AddCoins(); }

} // namespace kd
