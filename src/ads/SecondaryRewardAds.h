#pragma once

#include "core/AdSdks.h"
#include "engine/Component.h"

#include <string>

namespace kd {

// The second network's rewarded placement, and the game's listener for every placement it shows.
class SecondaryRewardAds : public Component, public SecondaryAdListener {
public:
    std::string gameId, RewardAdPlacementId;

    void InitializeRewardAds();
    void ShowRewardedVideo();
    // After any shown placement: pays only for a rewarded video the game asked for and that finished.
    void OnAdsDidFinish(const std::string& placement, ShowResult result);

    void onReady(const std::string&) override {}
    void onError(const std::string&) override {}
    void onStart(const std::string&) override {}
    void onFinish(const std::string& placement, ShowResult result) override { OnAdsDidFinish(placement, result); }

    void start() override;
    void onDestroy() override;

private:
    SecondaryAdSdk* sdk() const;
};

} // namespace kd
