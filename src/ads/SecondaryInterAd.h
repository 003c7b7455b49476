#pragma once

#include "engine/Component.h"

#include <string>

namespace kd {

// The second network's interstitial placement.
class SecondaryInterAd : public Component {
public:
    std::string gameId, InterPlacementId;

    void InitializeInterstitialAds();
    void ShowInterstitialAd();
};

} // namespace kd
