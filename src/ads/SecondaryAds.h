#pragma once

#include "engine/Component.h"

#include <string>

namespace kd {

class SecondaryAdSdk;
class SecondaryBannerAd;
class SecondaryInterAd;
class SecondaryRewardAds;

// The front of the second network: hands the facade's requests to its three wrappers and remembers
// whether the rewarded video the game asked for is still pending.
class SecondaryAds : public Component {
public:
    bool IsReawardedAdCalled = false; // true while a rewarded video the game asked for is pending

    SecondaryAdSdk* sdk = nullptr; // the network's SDK; null: this network serves nothing

    // Identifiers, set by the layout from the run's settings; the iOS ones are read by nothing.
    std::string Android_GameId, iOs_GameId;
    std::string Android_BannerAdId, Android_InterstitialAdId, Android_RewardAdId;
    std::string iOs_BannerAdId, iOs_InterstitialAdId, iOs_RewardAdId;

    SecondaryBannerAd* BannerInstance = nullptr;
    SecondaryInterAd* InterInstance = nullptr;
    SecondaryRewardAds* RewardInstance = nullptr;

    void InitializeAllSecondaryAds();
    void ShowSecondaryInterAd();
    void ShowSecondaryRewardAd();
    void AfterSecondaryRewardAd();
    void ResetIfFailed();
    // For a wrapper: copies the game's identifier into `gameId` and asks the network to start with it and
    // the facade's test flag. False when there is no network.
    bool initializeNetwork(std::string& gameId);

    void start() override;
};

} // namespace kd
