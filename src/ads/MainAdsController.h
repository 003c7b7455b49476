#pragma once

#include "core/VideoReward.h"
#include "engine/Component.h"

#include <optional>
#include <string>

namespace kd {

class Engine;
struct LiveAds;

// The one door to the ads: the loading screen starts them, the front end asks for interstitials and the
// coin screen for rewarded videos, and each request goes to the wrappers of the serving network. Lives for
// the whole run; a copy that a later screen brings removes itself.
class MainAdsController : public Component {
public:
    // The run's facade (LiveAds), else this screen's, or null on a screen that has none (tests of screens
    // without ads).
    static MainAdsController* find(Engine& engine);

    std::string AdsServingBy = "NetOne"; // "NetOne" or "NetTwo", exactly; anything else turns the ads off
    bool IsTestingAdMode = true;
    RewardReceiver* rewards = nullptr; // told of each rewarded video; null: a video pays nothing

    void CheckFirstAndInitialize();
    void ShowInterstitial();
    // The coin pack the next rewarded video is for; it replaces any pack still pending.
    void ChoosePack(int pack) { pendingPack_ = pack; }
    std::optional<int> pendingPack() const { return pendingPack_; }
    void ShowRewardVideoAd();
    // A rewarded video ran to the end: its pending pack is handed to `rewards`, once, whichever screen is
    // open by then. With none pending (a late second report of the same video) nothing is.
    void AfterRewardVideoAd(const ReportedReward& reported = {});
    // The player skipped a rewarded video: `rewards` hears that it earned nothing.
    void RewardVideoSkipped();
    // A rewarded video failed or was skipped. Nothing to undo: the pending pack stays pending.
    void ResetIfFailed() {}

    void awake() override;
    void onDestroy() override;

private:
    // Held here because this object lives for the run: a video may end over another screen, or over a
    // coin screen built afresh. A skip or a failure leaves it pending.
    std::optional<int> pendingPack_;
    LiveAds* live_ = nullptr; // the run's, from awake on

    bool servedBy(const char* network) const { return AdsServingBy == network; }
};

} // namespace kd
