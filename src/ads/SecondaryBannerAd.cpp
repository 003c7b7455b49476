#include "ads/SecondaryBannerAd.h"

#include "ads/MainAdsController.h"
#include "ads/SecondaryAds.h"
#include "core/AdSdks.h"
#include "engine/Engine.h"

namespace kd {

namespace {

constexpr float kPollSeconds = 0.5f;

} // namespace

void SecondaryBannerAd::InitializeBannerPlacement() {
    const auto* front = gameObject().getComponent<SecondaryAds>();
    if (!front || !front->sdk) return;
    gameId = front->Android_GameId;
    BannerAdId = front->Android_BannerAdId;
    const auto* facade = MainAdsController::find(engine());
    front->sdk->initialize(gameId, facade && facade->IsTestingAdMode);
    startRoutine(ShowBannerWhenInitialized());
}

Routine SecondaryBannerAd::ShowBannerWhenInitialized() {
    SecondaryAdSdk* sdk = gameObject().getComponent<SecondaryAds>()->sdk;
    while (!sdk->isInitialized()) co_await waitSeconds(kPollSeconds);
    sdk->show(BannerAdId);
}

} // namespace kd
