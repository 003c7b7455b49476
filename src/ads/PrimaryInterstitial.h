#pragma once

#include "core/AdSdks.h"
#include "engine/Component.h"

#include <memory>
#include <string>

namespace kd {

// The first network's interstitial: one is always loading or ready once started online, and it is replaced
// after every close or failure.
class PrimaryInterstitial : public Component {
public:
    std::unique_ptr<PrimaryAd> interstitial;

    // Offline this does nothing, and there is no interstitial for the rest of the run.
    void InitializeInter();
    void RequestInterstitial();
    void ShowInterstitial();

    void HandleOnAdLoaded() {}
    void HandleOnAdOpened() {}
    void HandleOnAdClosed() { RequestInterstitial(); }
    void HandleOnAdLeavingApplication() {}
    void HandleOnAdFailedToLoad(const std::string& message);
};

} // namespace kd
