/*
 * Routes ad requests to whichever network wrappers are in service and passes the outcome of a
 * reward video back to the rewards listener. One instance serves the whole run: the first to wake
 * records itself in the run's shared LiveAds and is kept alive, and later copies destroy
 * themselves. Wrappers are looked up in the engine at each call, so a missing one just means
 * nothing is shown.
 */
#include "ads/MainAdsController.h"

#include "ads/LiveAds.h"
#include "ads/PrimaryAdsController.h"
#include "ads/SecondaryAds.h"
#include "engine/Engine.h"

namespace kd {

namespace {

constexpr const char* kNetOne = "NetOne";
constexpr const char* kNetTwo = "NetTwo";

} // namespace

// Before any instance has woken the shared pointer is null, so the engine's objects are searched
// instead; the result can still be null.
MainAdsController* MainAdsController::find(Engine& engine) {
    MainAdsController* live = engine.runState<LiveAds>().instance;
    return live ? live : engine.findObjectOfType<MainAdsController>();
}

void MainAdsController::awake() {
    live_ = &engine().runState<LiveAds>();
    if (live_->instance && live_->instance != this) {
        // The facade of an earlier screen serves on; this copy and its wrappers go before they start.
        gameObject().setActive(false);
        engine().destroy(&gameObject());
    } else {
        live_->instance = this;
        gameObject().setKeepAlive(true);
    }
    engine().time().targetFrameRate = 60;
    engine().time().sleepTimeout = -1;
}

// A discarded copy also holds live_, so the comparison with this keeps its destruction from
// clearing the surviving instance's entry. live_ is null if awake never ran.
void MainAdsController::onDestroy() {
    if (live_ && live_->instance == this) live_->instance = nullptr;
}

void MainAdsController::CheckFirstAndInitialize() {
    if (servedBy(kNetOne))
        if (auto* net = engine().findObjectOfType<PrimaryAdsController>()) net->InitializePrimaryAds();
    if (servedBy(kNetTwo))
        if (auto* net = engine().findObjectOfType<SecondaryAds>()) net->InitializeAllSecondaryAds();
}

void MainAdsController::ShowInterstitial() {
    if (servedBy(kNetOne))
        if (auto* net = engine().findObjectOfType<PrimaryAdsController>()) net->ShowInterstitial();
    if (servedBy(kNetTwo))
        if (auto* net = engine().findObjectOfType<SecondaryAds>()) net->ShowSecondaryInterAd();
}

void MainAdsController::ShowRewardVideoAd() {
    if (servedBy(kNetOne))
        if (auto* net = engine().findObjectOfType<PrimaryAdsController>()) net->ShowRewardVideo();
    if (servedBy(kNetTwo))
        if (auto* net = engine().findObjectOfType<SecondaryAds>()) net->ShowSecondaryRewardAd();
}

// A report that arrives with no pack pending is dropped, so nothing is paid.
void MainAdsController::AfterRewardVideoAd(const ReportedReward& reported) {
    if (!pendingPack_) return;
    // Cleared before it is paid, so a second report of the same video finds nothing pending.
    const VideoReward reward{*pendingPack_, reported};
    pendingPack_.reset();
    if (rewards) rewards->rewardEarned(reward);
}

void MainAdsController::RewardVideoSkipped() {
    if (rewards) rewards->rewardSkipped();
}

} // namespace kd
