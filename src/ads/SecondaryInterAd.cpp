#include "ads/SecondaryInterAd.h"

#include "ads/MainAdsController.h"
#include "ads/SecondaryAds.h"
#include "core/AdSdks.h"
#include "engine/Engine.h"

namespace kd {

void SecondaryInterAd::InitializeInterstitialAds() {
    const auto* front = gameObject().getComponent<SecondaryAds>();
    if (!front || !front->sdk) return;
    gameId = front->Android_GameId;
    InterPlacementId = front->Android_InterstitialAdId;
    const auto* facade = MainAdsController::find(engine());
    front->sdk->initialize(gameId, facade && facade->IsTestingAdMode);
}

void SecondaryInterAd::ShowInterstitialAd() {
    const auto* front = gameObject().getComponent<SecondaryAds>();
    if (front && front->sdk && front->sdk->isReady())
        front->sdk->show(InterPlacementId);
    else
        engine().log("Interstitial ad not ready at the moment! Please try again later!");
}

} // namespace kd
