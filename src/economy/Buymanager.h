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
    AudioClipPtr tapSfx;

    void FirstCoinPack();
    void SecondCoinpack();
    void ThirdCoinpack();
    void BackBtn();
    // Asks the ads for a rewarded video, or shows "Network Error!" when the device is offline.
    void StartVideoAd();
    // A rewarded video was skipped: says that it paid nothing.
    void VideoSkipped();

    void awake() override;
    void update() override;

protected:
    void afterTapTest() override;

private:
    // The ad facade keeps the pack pending, so the video may end over another screen, or over this one
    // built afresh, and still pay it.
    void choosePack(int pack);
    // The "Alert" pop-up with `message`, on the screen for a moment.
    void showAlert(const char* message);

    TextMesh* moneyText_ = nullptr;
    std::int32_t shownMoney_ = 0; // what moneyText_ says; written again only when the store differs
};

} // namespace kd
