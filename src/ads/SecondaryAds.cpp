/*
 * Finds the three wrappers in start, which must therefore run before any request, and passes
 * requests to those it found. The wrappers call back into initializeNetwork to start the SDK.
 * IsReawardedAdCalled links a request to its result: the rewarded wrapper's listener ignores a
 * finish while it is false.
 */
#include "ads/SecondaryAds.h"

#include "ads/MainAdsController.h"
#include "ads/SecondaryBannerAd.h"
#include "ads/SecondaryInterAd.h"
#include "ads/SecondaryRewardAds.h"
#include "core/AdSdks.h"
#include "engine/Engine.h"

namespace kd {

void SecondaryAds::start() {
    BannerInstance = engine().findObjectOfType<SecondaryBannerAd>();
    InterInstance = engine().findObjectOfType<SecondaryInterAd>();
    RewardInstance = engine().findObjectOfType<SecondaryRewardAds>();
}

void SecondaryAds::InitializeAllSecondaryAds() {
    if (BannerInstance) BannerInstance->InitializeBannerPlacement();
    if (InterInstance) InterInstance->InitializeInterstitialAds();
    if (RewardInstance) RewardInstance->InitializeRewardAds();
}

bool SecondaryAds::initializeNetwork(std::string& gameId) {
    if (!sdk) return false;
    gameId = Android_GameId;
    const MainAdsController* facade = MainAdsController::find(engine());
    // Each wrapper comes through here, so the SDK can be asked to start more than once, with the
    // same values. Without a facade the test flag is passed as false.
    sdk->initialize(gameId, facade && facade->IsTestingAdMode);
    return true;
}

void SecondaryAds::ShowSecondaryInterAd() {
    engine().log("NetTwo Inter Displayed..");
    // Interstitials end in the same listener as rewarded videos; a flag left set would let this
    // one pay out.
    IsReawardedAdCalled = false;
    if (InterInstance) InterInstance->ShowInterstitialAd();
}

void SecondaryAds::ShowSecondaryRewardAd() {
    IsReawardedAdCalled = true;
    if (RewardInstance) RewardInstance->ShowRewardedVideo();
}

void SecondaryAds::AfterSecondaryRewardAd() {
    engine().log("NetTwo Reward Ad Completed..");
    // Cleared before the facade is told, so a second finish report of the same video is ignored.
    IsReawardedAdCalled = false;
    if (auto* facade = MainAdsController::find(engine())) facade->AfterRewardVideoAd();
}

void SecondaryAds::ResetIfFailed() {
    IsReawardedAdCalled = false;
    if (auto* facade = MainAdsController::find(engine())) facade->ResetIfFailed();
}

} // namespace kd
