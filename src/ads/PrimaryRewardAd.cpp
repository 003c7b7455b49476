/*
 * Keeps one rewarded video in hand and sorts what the SDK reports into outcomes. A reward goes
 * through the front to the facade, a close without one goes straight to the facade as a skip, and
 * a failure goes through the front as a reset. Each outcome ends by loading the next video. Two
 * flags carry what has happened from the opening to the close.
 */
#include "ads/PrimaryRewardAd.h"

#include "ads/MainAdsController.h"
#include "ads/PrimaryAdsController.h"
#include "engine/Engine.h"

#include <fmt/format.h>

namespace kd {

void PrimaryRewardAd::LoadAd() {
    const auto* front = gameObject().getComponent<PrimaryAdsController>();
    if (!front || !front->sdk) return;
    PrimaryAdEvents events;
    events.loaded = [this] { HandleRewardedAdLoaded(); };
    events.failedToLoad = [this](const std::string& message) { HandleRewardedAdFailedToLoad(message); };
    events.opened = [this] { HandleRewardedAdOpening(); };
    events.failedToShow = [this](const std::string& message) { HandleRewardedAdFailedToShow(message); };
    events.earnedReward = [this](double amount, const std::string& type) { HandleUserEarnedReward(amount, type); };
    events.closed = [this] { HandleRewardedAdClosed(); };
    rewardedAd = front->sdk->load(PrimaryAdKind::Rewarded, front->RewardVideoId, {}, std::move(events));
}

void PrimaryRewardAd::WatchRewardAd() {
    if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
}

void PrimaryRewardAd::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine().log("HandleRewardedAdFailedToLoad event received with message: " + message);
    if (auto* front = gameObject().getComponent<PrimaryAdsController>()) front->ResetIfFailed();
    LoadAd();
}

void PrimaryRewardAd::HandleRewardedAdFailedToShow(const std::string& message) {
    engine().log("HandleRewardedAdFailedToShow event received with message: " + message);
    if (auto* front = gameObject().getComponent<PrimaryAdsController>()) front->ResetIfFailed();
    LoadAd();
}

void PrimaryRewardAd::HandleRewardedAdOpening() {
    watching_ = true;
    // Forgets the reward of the video before, which would otherwise hide a skip of this one.
    rewarded_ = false;
}

void PrimaryRewardAd::HandleRewardedAdClosed() {
    // Opened then closed leaves watching_ true and rewarded_ false, which is a skip; opened,
    // rewarded, then closed leaves both true, and nothing more is told.
    if (watching_ && !rewarded_)
        if (auto* facade = MainAdsController::find(engine())) facade->RewardVideoSkipped();
    // Without this, a second close with no opening in between could count as another skip.
    watching_ = false;
    LoadAd();
}

void PrimaryRewardAd::HandleUserEarnedReward(double amount, const std::string& type) {
    // Set before the reward is handed on, so a close that arrives during the handover is not taken
    // for a skip.
    rewarded_ = true;
    engine().log(fmt::format("HandleRewardedAdRewarded event received for {} {}", amount, type));
    if (auto* front = gameObject().getComponent<PrimaryAdsController>()) front->AfterRewardVideo({amount, type});
    LoadAd();
}

} // namespace kd
