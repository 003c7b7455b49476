#pragma once

#include "economy/ShopScreen.h"

#include <cstdint>

namespace kd {

class TextMesh;

// The coin screen "BuyCoin": three coin packs ("coinPack_1" … "coinPack_3", 200, 500 and 2500 coins), each
// paid by a rewarded video that runs to the end, and "Btn-Back" to the menu. Escape, once released, leaves
// for the menu too. The balance on the screen follows the store, so a payout shows at once.
class Buymanager : public ShopScreen {
public:
    // The pack the pending rewarded video is for; at most one is set. Cleared when a coin screen starts,
    // kept across other screens.
    static bool firstBool, secondBool, thirdBool;
    static void resetStatics();

    AudioClipPtr tapSfx;

    void FirstCoinPack();
    void SecondCoinpack();
    void ThirdCoinpack();
    void BackBtn();
    // Asks the ads for a rewarded video, or shows "Network Error!" when the device is offline.
    void StartVideoAd();
    // A rewarded video ran to the end: pays the pending pack, once.
    void AfterRewardVideo();

    void awake() override;
    void start() override;
    void update() override;

protected:
    void afterTapTest() override;

private:
    void choosePack(bool& pack);

    TextMesh* moneyText_ = nullptr;
    std::int32_t shownMoney_ = 0; // what moneyText_ says; written again only when the store differs
};

} // namespace kd
