#pragma once

#include "core/AdSdks.h"
#include "engine/Component.h"

#include <memory>
#include <string>

namespace kd {

// The first network's rewarded video: one is always loading or ready, replaced after every use or failure.
class PrimaryRewardAd : public Component {
public:
    std::unique_ptr<PrimaryAd> rewardedAd;

    void LoadAd();
    void InitializeRewardAd() { LoadAd(); }
    // Shows the video if one has loaded; otherwise nothing, and the player is told nothing.
    void WatchRewardAd();

    void HandleRewardedAdLoaded() {}
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(double amount, const std::string& type);

private:
    // The network says nothing of a skip: a video that opened and closed with no reward in between was one.
    bool watching_ = false;
    bool rewarded_ = false;
};

} // namespace kd
