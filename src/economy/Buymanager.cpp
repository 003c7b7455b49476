/*
 * Runs a coin screen whose packs are paid for by watching rewarded videos. awake() fills the tap
 * table, and a tapped pack goes through choosePack() to the ad facade; no coins are added here.
 * The payout reaches the store through CoinPackPayout, so update() compares the stored balance
 * with the drawn one every frame. A skipped video comes back through VideoSkipped().
 */
#include "economy/Buymanager.h"

#include "ads/MainAdsController.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "frontend/CounterText.h"
#include "presentation/SoundManager.h"

namespace kd {

namespace {

constexpr const char* kAlertResource = "Alert";
constexpr const char* kCanvasName = "Canvas";
constexpr float kAlertSeconds = 2.0f;
constexpr const char* kNetworkError = "Network Error!";
constexpr const char* kVideoSkipped = "Video skipped: no coins";
constexpr float kBackDelaySeconds = 1.0f;

SoundManager* soundManager(Engine& engine) { return SoundManager::find(engine); }

} // namespace

void Buymanager::awake() {
    ShopScreen::awake();
    // Pack rows have no delay and no follow-up step: nothing needs reloading, since update()
    // redraws the balance once the video has paid.
    const auto pack = [this](void (Buymanager::*handler)()) {
        return TapRow{[this, handler](GameObject& hit) {
                          animateButton(hit);
                          (this->*handler)();
                          return true;
                      },
                      0.0f,
                      {}};
    };
    table = {
        {"coinPack_1", pack(&Buymanager::FirstCoinPack)},
        {"coinPack_2", pack(&Buymanager::SecondCoinpack)},
        {"coinPack_3", pack(&Buymanager::ThirdCoinpack)},
        {"Btn-Back",
         {[this](GameObject& hit) {
              animateButton(hit);
              playSfx(tapSfx);
              return true;
          },
          kBackDelaySeconds, [this] { BackBtn(); }}},
    };
}

void Buymanager::update() {
    const std::int32_t money = engine().prefs().getInt(keys::kPlayerMoney);
    // The null test makes the first frame write the text even when the balance is 0, which equals
    // the initial shownMoney_. Later, a stored 300 that pack 1 raises to 800 differs from
    // shownMoney_ and is drawn once.
    if (!moneyText_ || money != shownMoney_) {
        moneyText_ = playerMoney->getComponent<TextMesh>();
        moneyText_->text = counterText(money);
        shownMoney_ = money;
    }
    ShopScreen::update();
}

void Buymanager::afterTapTest() {
    if (engine().input().getKeyUp("escape")) open(screens::kMenu);
}

// The pack is named before the video is requested, so the reward can carry it. The number indexes
// kCoinPackCoins: 0 pays 200, 1 pays 500 and 2 pays 2500.
void Buymanager::choosePack(int pack) {
    if (MainAdsController* ads = MainAdsController::find(engine())) ads->ChoosePack(pack);
    StartVideoAd();
}

void Buymanager::FirstCoinPack() { choosePack(0); }
void Buymanager::SecondCoinpack() { choosePack(1); }
void Buymanager::ThirdCoinpack() { choosePack(2); }

void Buymanager::BackBtn() {
    if (SoundManager* sound = soundManager(engine())) sound->OnButtonTap();
    open(screens::kMenu);
}

void Buymanager::StartVideoAd() {
    if (engine().device().internetReachable()) {
        if (SoundManager* sound = soundManager(engine())) sound->OnButtonTap();
        if (MainAdsController* ads = MainAdsController::find(engine())) ads->ShowRewardVideoAd();
        return;
    }
    if (SoundManager* sound = soundManager(engine())) sound->OnError();
    showAlert(kNetworkError);
}

void Buymanager::VideoSkipped() { showAlert(kVideoSkipped); }

// Only the first child with a Text gets the message. Without a canvas the pop-up keeps the parent
// it was created with, and it is still destroyed after two seconds.
void Buymanager::showAlert(const char* message) {
    GameObject* alert = engine().instantiate(kAlertResource);
    if (!alert) return;
    // The pop-up's message is its first child with a UI text; the others are its card and badge.
    for (GameObject* child : alert->children())
        if (auto* text = child->getComponent<Text>()) {
            text->text = message;
            break;
        }
    if (GameObject* canvas = engine().find(kCanvasName)) alert->setParent(canvas, false);
    engine().destroy(alert, kAlertSeconds);
}

} // namespace kd
