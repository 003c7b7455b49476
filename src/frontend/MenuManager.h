#pragma once

#include "engine/Component.h"

namespace kd {

class GameObject;

// The main menu: shows the stored wins and coins, writes the first-run switch defaults once, and
// records the chosen way to play before opening the next screen. Every handler but OnFreeCoin starts
// with the tap sound.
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
    // Does nothing: the free-coin gift belongs to the coins module, which wires its own button.
    void OnFreeCoin();
    // Sound, music and vibration on.
    void SetDefaults();

    void awake() override;

private:
    void chooseMode(int gameMode, int isTournament, int isPenalty, const char* screen);
};

} // namespace kd
