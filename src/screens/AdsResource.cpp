/*
 * Builds the ad objects as one tree: a root holding the facade and the reward payout, and beneath
 * it one child for each network, with a front component and three ad-format components. The
 * settings are read from AdServices when the resource is instantiated, not when it is registered,
 * so values changed in between are the ones used.
 */
#include "screens/AdsResource.h"

#include "ads/MainAdsController.h"
#include "ads/PrimaryAdsController.h"
#include "ads/PrimaryBanner.h"
#include "ads/PrimaryInterstitial.h"
#include "ads/PrimaryRewardAd.h"
#include "ads/SecondaryAds.h"
#include "ads/SecondaryBannerAd.h"
#include "ads/SecondaryInterAd.h"
#include "ads/SecondaryRewardAds.h"
#include "core/AdSdks.h"
#include "economy/CoinPackPayout.h"
#include "engine/Engine.h"

namespace kd {

namespace {

void addPrimary(Engine& engine, GameObject* root, const AdServices& ads) {
    GameObject* net = engine.createObject("PrimaryAds", root);
    auto* front = net->addComponent<PrimaryAdsController>();
    // The SDK and the identifiers are set before the format components join the same object.
    front->sdk = ads.primary;
    const PrimaryAdIds& ids = ads.primaryIds;
    front->Android_BannerAdId = ids.banner;
    front->Android_InterstitialAdId = ids.interstitial;
    front->Android_RewardAdId = ids.rewarded;
    front->TestBannerAdId = ids.testBanner;
    front->TestInterstitialAdId = ids.testInterstitial;
    front->TestRewardAdId = ids.testRewarded;
    front->TestDeviceId = ids.testDevice;
    net->addComponent<PrimaryBanner>();
    net->addComponent<PrimaryInterstitial>();
    net->addComponent<PrimaryRewardAd>();
}

void addSecondary(Engine& engine, GameObject* root, const AdServices& ads) {
    GameObject* net = engine.createObject("SecondaryAds", root);
    auto* front = net->addComponent<SecondaryAds>();
    front->sdk = ads.secondary;
    const SecondaryAdIds& ids = ads.secondaryIds;
    // This network takes a game id as well and, unlike the primary one, gets no test identifiers
    // or test device here.
    front->Android_GameId = ids.gameId;
    front->Android_BannerAdId = ids.banner;
    front->Android_InterstitialAdId = ids.interstitial;
    front->Android_RewardAdId = ids.rewarded;
    net->addComponent<SecondaryBannerAd>();
    net->addComponent<SecondaryInterAd>();
    net->addComponent<SecondaryRewardAds>();
}

} // namespace

void registerAdsManager(Engine& engine, const AdServices* ads) {
    engine.registerResource(resources::kAdsManager, [ads](Engine& e) -> GameObject* {
        // Tested on each instantiation, so the resource stays registered without ad services and
        // whoever instantiates it must accept null.
        if (!ads) return nullptr;
        GameObject* root = e.createObject(resources::kAdsManager);
        auto* facade = root->addComponent<MainAdsController>();
        facade->AdsServingBy = ads->servingBy;
        facade->IsTestingAdMode = ads->testMode;
        // The payout sits on the same root as the facade that points to it.
        facade->rewards = root->addComponent<CoinPackPayout>();
        addPrimary(e, root, *ads);
        addSecondary(e, root, *ads);
        return root;
    });
}

} // namespace kd
