/*
 * Keeps one interstitial in hand: InitializeInter starts the SDK and makes the first request, and
 * a close or a failed load makes the next, which replaces the ad held before.
 */
#include "ads/PrimaryInterstitial.h"

#include "ads/PrimaryAdsController.h"
#include "engine/Engine.h"

namespace kd {

void PrimaryInterstitial::InitializeInter() {
    const auto* front = gameObject().getComponent<PrimaryAdsController>();
    if (!front || !front->sdk || !engine().device().internetReachable()) return;
    // The callback is empty because nothing waits for it: the first request follows at once.
    front->sdk->initialize([] {});
    RequestInterstitial();
}

void PrimaryInterstitial::RequestInterstitial() {
    const auto* front = gameObject().getComponent<PrimaryAdsController>();
    if (!front || !front->sdk) return;
    PrimaryAdEvents events;
    events.loaded = [this] { HandleOnAdLoaded(); };
    events.failedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); };
    events.opened = [this] { HandleOnAdOpened(); };
    events.closed = [this] { HandleOnAdClosed(); };
    events.leftApplication = [this] { HandleOnAdLeavingApplication(); };
    interstitial = front->sdk->load(PrimaryAdKind::Interstitial, front->InterstitialAdId, {}, std::move(events));
}

void PrimaryInterstitial::ShowInterstitial() {
    // When the ad is still loading, the request to show it is dropped, not kept for later.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void PrimaryInterstitial::HandleOnAdFailedToLoad(const std::string& message) {
    engine().log("Interstitial failed to load: " + message);
    RequestInterstitial();
}

} // namespace kd
