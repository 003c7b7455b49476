/*
 * Shows the rewarded placement and judges each finish the SDK reports. It listens from start until
 * it is destroyed, and the front's flag decides whether a finish matters. A finished video goes to
 * the front to be paid; other results reset the front.
 */
#include "ads/SecondaryRewardAds.h"

#include "ads/MainAdsController.h"
#include "ads/SecondaryAds.h"
#include "engine/Engine.h"

namespace kd {

SecondaryAdSdk* SecondaryRewardAds::sdk() const {
    const auto* front = gameObject().getComponent<SecondaryAds>();
    // Null stands for both a missing front and a front without an SDK, so callers need one check.
    return front ? front->sdk : nullptr;
}

void SecondaryRewardAds::start() {
    if (SecondaryAdSdk* network = sdk()) network->addListener(this);
}

// The listener stays for the whole run; it goes only with the component, so the SDK never calls a dead one.
void SecondaryRewardAds::onDestroy() {
    if (SecondaryAdSdk* network = sdk()) network->removeListener(this);
}

void SecondaryRewardAds::InitializeRewardAds() {
    auto* front = gameObject().getComponent<SecondaryAds>();
    if (!front) return;
    RewardAdPlacementId = front->Android_RewardAdId;
    if (!front->initializeNetwork(gameId)) return;
}

void SecondaryRewardAds::ShowRewardedVideo() {
    SecondaryAdSdk* network = sdk();
    if (network && network->isReady(RewardAdPlacementId))
        network->show(RewardAdPlacementId);
    else
        engine().log("Rewarded video is not ready at the moment! Please try again later!");
}

void SecondaryRewardAds::OnAdsDidFinish(const std::string&, ShowResult result) {
    auto* front = gameObject().getComponent<SecondaryAds>();
    // The placement's name is not looked at: the flag alone tells a rewarded video the game asked
    // for from an interstitial.
    if (!front || !front->IsReawardedAdCalled) return;
    if (result == ShowResult::Finished) {
        front->AfterSecondaryRewardAd();
        return;
    }
    // Clears the flag for each result but Finished; only a skip is then also told to the facade.
    front->ResetIfFailed();
    if (result == ShowResult::Skipped)
        if (auto* facade = MainAdsController::find(engine())) facade->RewardVideoSkipped();
}

} // namespace kd
