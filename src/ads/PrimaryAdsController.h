#pragma once

#include "core/VideoReward.h"
#include "engine/Component.h"

#include <string>

namespace kd {

class PrimaryAdSdk;

// The front of the first network: picks the ad units in use and hands the facade's requests to the
// banner, interstitial and rewarded-ad wrappers on the same object.
class PrimaryAdsController : public Component {
public:
    PrimaryAdSdk* sdk = nullptr; // the network's SDK; null: this network serves nothing

    // Ad units, set by the layout from the run's settings.
    std::string Android_BannerAdId, Android_InterstitialAdId, Android_RewardAdId;
    std::string iOs_BannerAdId, iOs_InterstitialAdId, iOs_RewardAdId; // read by nothing
    // The network's published test units, used instead in test mode, and the test device of a request.
    std::string TestBannerAdId, TestInterstitialAdId, TestRewardAdId;
    std::string TestDeviceId;
    // The units in use, chosen when the component starts.
    std::string BannerId, InterstitialAdId, RewardVideoId;

    void InitializePrimaryAds();
    // Asks for the banner 1.5 s (game time) from now.
    void InitiateBanner();
    void BannerView();
    void ShowInterstitial();
    void ShowRewardVideo();
    void AfterRewardVideo(const ReportedReward& reported);
    void ResetIfFailed();
    void ShowBanner();
    void HideBanner();

    void start() override;
};

} // namespace kd
