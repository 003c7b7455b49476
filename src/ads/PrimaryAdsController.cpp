/*
 * Chooses the ad units for the run and passes each request to the wrapper on the same game object.
 * The wrapper is looked up at each call, so a request whose wrapper is missing does nothing. start
 * must run before InitializePrimaryAds, because the interstitial and rewarded wrappers read their
 * units from here as they load. Results travel the other way: the rewarded wrapper reports here,
 * and the report goes on to the facade.
 */
#include "ads/PrimaryAdsController.h"

#include "ads/MainAdsController.h"
#include "ads/PrimaryBanner.h"
#include "ads/PrimaryInterstitial.h"
#include "ads/PrimaryRewardAd.h"
#include "engine/Engine.h"

namespace kd {

namespace {

constexpr float kBannerDelaySeconds = 1.5f;

} // namespace

void PrimaryAdsController::start() {
    BannerId = Android_BannerAdId;
    InterstitialAdId = Android_InterstitialAdId;
    RewardVideoId = Android_RewardAdId;
    // The live units are already in place at this point, so a screen without a facade keeps them;
    // the test units replace them only when a facade exists and its flag is on.
    const MainAdsController* facade = MainAdsController::find(engine());
    if (facade && facade->IsTestingAdMode) {
        BannerId = TestBannerAdId;
        InterstitialAdId = TestInterstitialAdId;
        RewardVideoId = TestRewardAdId;
    }
}

void PrimaryAdsController::InitializePrimaryAds() {
    InitiateBanner();
    if (auto* inter = gameObject().getComponent<PrimaryInterstitial>()) inter->InitializeInter();
    if (auto* reward = gameObject().getComponent<PrimaryRewardAd>()) reward->LoadAd();
}

void PrimaryAdsController::InitiateBanner() {
    // The unit and the connection are looked at when the delay ends, not now: going offline within
    // it means no banner is requested.
    invoke([this] { BannerView(); }, kBannerDelaySeconds);
}

void PrimaryAdsController::BannerView() {
    if (!engine().device().internetReachable()) return;
    if (auto* banner = gameObject().getComponent<PrimaryBanner>()) banner->RequestBanner(BannerId);
}

void PrimaryAdsController::ShowInterstitial() {
    if (!engine().device().internetReachable()) return;
    engine().log("NetOne Inter Displayed..");
    if (auto* inter = gameObject().getComponent<PrimaryInterstitial>()) inter->ShowInterstitial();
}

void PrimaryAdsController::ShowRewardVideo() {
    if (!engine().device().internetReachable()) return;
    if (auto* reward = gameObject().getComponent<PrimaryRewardAd>()) reward->WatchRewardAd();
}

void PrimaryAdsController::AfterRewardVideo(const ReportedReward& reported) {
    engine().log("NetOne Reward Ad Completed..");
    if (auto* facade = MainAdsController::find(engine())) facade->AfterRewardVideoAd(reported);
}

void PrimaryAdsController::ResetIfFailed() {
    if (auto* facade = MainAdsController::find(engine())) facade->ResetIfFailed();
}

void PrimaryAdsController::ShowBanner() {
    if (auto* banner = gameObject().getComponent<PrimaryBanner>()) banner->ShowBnr();
}

void PrimaryAdsController::HideBanner() {
    if (auto* banner = gameObject().getComponent<PrimaryBanner>()) banner->HideBnr();
}

} // namespace kd
