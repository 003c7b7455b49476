#pragma once

#include "core/GameMode.h"
#include "engine/Component.h"

namespace kd {

class GameObject;

// The main menu: shows the stored wins and coins, writes the first-run switch defaults once, and
// records the chosen way to play before opening the next screen. Every handler starts with the tap sound.
class MenuManager : public Component {
public:
    GameObject* playerWins = nullptr;  // required, with a Text
    GameObject* playerMoney = nullptr; // required, with a Text
    // Optional: shown only while the store cannot keep what is won, so nobody plays for coins that vanish.
    GameObject* unsavedNotice = nullptr;

    void SinglePlayer();
    void TwoPlayer();
    void Turnament();
    void PaneltyKick();
    void OnShopBtn();
    void AddCoins();
    void SettingButton();
    // The free-coin gift is on the coin screen, so this opens it, as AddCoins does.
    void OnFreeCoin();
    // Sound, music and vibration on.
    void SetDefaults();

    void awake() override;

private:
    void chooseMode(GameMode gameMode, int isTournament, int isPenalty, const char* screen);
};

} // namespace kd
