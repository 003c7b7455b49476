/*
 * Takes the interstitial placement from the front and asks the network to start; a later request
 * shows it if the SDK is ready and is otherwise logged and dropped.
 */
#include "ads/SecondaryInterAd.h"

#include "ads/SecondaryAds.h"
#include "core/AdSdks.h"
#include "engine/Engine.h"

namespace kd {

void SecondaryInterAd::InitializeInterstitialAds() {
    auto* front = gameObject().getComponent<SecondaryAds>();
    if (!front) return;
    InterPlacementId = front->Android_InterstitialAdId;
    if (!front->initializeNetwork(gameId)) return;
}

void SecondaryInterAd::ShowInterstitialAd() {
    const auto* front = gameObject().getComponent<SecondaryAds>();
    if (front && front->sdk && front->sdk->isReady())
        front->sdk->show(InterPlacementId);
    else
        engine().log("Interstitial ad not ready at the moment! Please try again later!");
}

} // namespace kd
