#pragma once

#include "economy/ShopScreen.h"

#include <cstdint>

namespace kd {

class Preferences;
class TextMesh;

// The coin screen "BuyCoin": three coin packs ("coinPack_1" … "coinPack_3", 200, 500 and 2500 coins), each
// paid by a rewarded video that runs to the end, and "Btn-Back" to the menu. Escape, once released, leaves
// for the menu too. The balance on the screen follows the store, so a payout shows at once.
class Buymanager : public ShopScreen {
public:
    // The pack the pending rewarded video is for; at most one is set. Only a payout or another pack
    // clears it: the video may end over another screen, or over this one built afresh.
    static bool firstBool, secondBool, thirdBool;
    static void resetStatics();
    // A rewarded video ran to the end: pays the pending pack, once, whichever screen is shown.
    static void payPendingPack(Preferences& prefs);

    AudioClipPtr tapSfx;

    void FirstCoinPack();
    void SecondCoinpack();
    void ThirdCoinpack();
    void BackBtn();
    // Asks the ads for a rewarded video, or shows "Network Error!" when the device is offline.
    void StartVideoAd();
    // A rewarded video ran to the end: pays the pending pack, once.
    void AfterRewardVideo();
    // A rewarded video was skipped: says that it paid nothing.
    void VideoSkipped();

    void awake() override;
    void update() override;

protected:
    void afterTapTest() override;

private:
    void choosePack(bool& pack);
    // The "Alert" pop-up with `message`, on the screen for a moment.
    void showAlert(const char* message);

    TextMesh* moneyText_ = nullptr;
    std::int32_t shownMoney_ = 0; // what moneyText_ says; written again only when the store differs
};

} // namespace kd
