#pragma once

#include "engine/Component.h"

#include <string>

namespace kd {

class Engine;

// The one door to the ads: the loading screen starts them, the front end asks for interstitials and the
// coin screen for rewarded videos, and each request goes to the wrappers of the serving network. Lives for
// the whole run; a copy that a later screen brings removes itself.
class MainAdsController : public Component {
public:
    static MainAdsController* instance;
    static void resetStatics();
    // The living facade, or null on a screen that has none (tests of screens without ads).
    static MainAdsController* find(Engine& engine);

    std::string AdsServingBy = "NetOne"; // "NetOne" or "NetTwo", exactly; anything else turns the ads off
    bool IsTestingAdMode = true;

    void CheckFirstAndInitialize();
    void ShowInterstitial();
    void ShowRewardVideoAd();
    // A rewarded video ran to the end: its pending pack is paid, whichever screen is open by then.
    void AfterRewardVideoAd();
    // The player skipped a rewarded video: the coin screen, if open, says that it paid nothing.
    void RewardVideoSkipped();
    // A rewarded video failed or was skipped. Nothing to undo: the pending pack stays pending.
    void ResetIfFailed() {}

    void awake() override;
    void onDestroy() override;

private:
    bool servedBy(const char* network) const { return AdsServingBy == network; }
};

} // namespace kd
