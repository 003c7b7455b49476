/*
 * Asks the network to start, then waits in a routine, looking every half second, and shows the
 * banner once the SDK reports itself started.
 */
#include "ads/SecondaryBannerAd.h"

#include "ads/SecondaryAds.h"
#include "core/AdSdks.h"
#include "engine/Engine.h"

namespace kd {

namespace {

constexpr float kPollSeconds = 0.5f;

} // namespace

void SecondaryBannerAd::InitializeBannerPlacement() {
    auto* front = gameObject().getComponent<SecondaryAds>();
    if (!front) return;
    BannerAdId = front->Android_BannerAdId;
    if (!front->initializeNetwork(gameId)) return;
    startRoutine(ShowBannerWhenInitialized());
}

Routine SecondaryBannerAd::ShowBannerWhenInitialized() {
    // The routine is started only after initializeNetwork has returned true, so the front and its
    // SDK were both present then.
    SecondaryAdSdk* sdk = gameObject().getComponent<SecondaryAds>()->sdk;
    while (!sdk->isInitialized()) co_await waitSeconds(kPollSeconds);
    sdk->show(BannerAdId);
}

} // namespace kd
