// The ads on the real screens with both simulated networks: what shows, what pays and what never does.

#include "ads/AdsFixture.h"
#include "ads/PrimaryAdsController.h"
#include "ads/SecondaryAds.h"
#include "core/VideoReward.h"
#include "engine/FakeRenderer.h"
#include "engine/SceneRenderer.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace kd::test {
namespace {

struct Network {
    const char* name;
    AdsMode mode;
    const char* notReadyLine; // logged when a rewarded video is asked for before one has loaded; "" for none
    ReportedReward reported;  // what the network says a completed video gave
};

const Network kNetworks[] = {
    {"NetOne", AdsMode::NetOne, "", {1.0, "coins"}},
    {"NetTwo", AdsMode::NetTwo, "Rewarded video is not ready at the moment! Please try again later!", {}},
};

// Stands in for the payout, to see what the ads hand on.
class RecordedRewards final : public RewardReceiver {
public:
    void rewardEarned(const VideoReward& reward) override { earned.push_back(reward); }
    void rewardSkipped() override { ++skipped; }

    std::vector<VideoReward> earned;
    int skipped = 0;
};

class EachNetwork : public AdsFixture, public ::testing::WithParamInterface<Network> {
protected:
    void start(AdSettings settings = testAdSettings()) { startRun(GetParam().mode, settings); }
};

std::string networkName(const ::testing::TestParamInfo<Network>& info) { return info.param.name; }

// --- banner and interstitial ---------------------------------------------------------------------------

TEST_P(EachNetwork, TheLoadingScreenStartsTheAdsAndTheMenuShowsTheBanner) {
    start();
    ASSERT_TRUE(engine->startOn(screens::kLoading));
    for (int i = 0; i < 60 * 20 && engine->activeSceneName() != screens::kMenu; ++i) step();
    ASSERT_EQ(engine->activeSceneName(), screens::kMenu);
    EXPECT_FALSE(showing(adOverlay::kBanner)) << "the banner is asked for 1.5 s later and loads after that";
    seconds(4.0);
    EXPECT_TRUE(showing(adOverlay::kBanner));
    // One facade for the run: the menu's copy went.
    int facades = 0;
    for (const auto& o : engine->objects()) facades += !o->destroyed() && o->getComponent<MainAdsController>() ? 1 : 0;
    EXPECT_EQ(facades, 1);
}

TEST_P(EachNetwork, NoFillMeansNoBannerAndNoInterstitial) {
    AdSettings settings = testAdSettings();
    settings.behaviour.fillRate = 0.0;
    start(settings);
    coinScreenReady();
    seconds(2.0);
    EXPECT_FALSE(showing(adOverlay::kBanner));
    facade().ShowInterstitial();
    step(2);
    EXPECT_FALSE(showing(adOverlay::kInterstitial));
    if (GetParam().mode == AdsMode::NetOne) {
        EXPECT_TRUE(engine->log().contains("HandleFailedToReceiveAd event received with message: no fill"));
        EXPECT_TRUE(engine->log().contains("Interstitial failed to load: no fill"));
    } else {
        EXPECT_TRUE(engine->log().contains("Interstitial ad not ready at the moment! Please try again later!"));
    }
}

TEST_P(EachNetwork, AnInterstitialCoversTheScreenUntilItsCloseIsPressedAndAnotherLoadsForNextTime) {
    start();
    coinScreenReady();
    facade().ShowInterstitial();
    step(1);
    ASSERT_TRUE(showing(adOverlay::kInterstitial));
    // The panel takes the taps meant for what is behind it.
    press("coinPack_1");
    EXPECT_EQ(pending(), std::nullopt);
    press(adOverlay::kInterstitialClose);
    EXPECT_FALSE(showing(adOverlay::kInterstitial));
    EXPECT_EQ(money(), 0) << "an interstitial pays nothing";
    seconds(2.0);
    facade().ShowInterstitial();
    step(1);
    EXPECT_TRUE(showing(adOverlay::kInterstitial)) << "a fresh interstitial has loaded";
}

// --- rewarded videos and coin packs ------------------------------------------------------------------------

TEST_P(EachNetwork, TheFivehundredPackPaysOnceWhenItsVideoRunsToTheEnd) {
    start();
    coinScreenWithForty();
    press("coinPack_2");
    ASSERT_TRUE(showing(adOverlay::kRewarded));
    EXPECT_TRUE(showing(adOverlay::kRewardedSkip));
    EXPECT_FALSE(showing(adOverlay::kRewardedClose)) << "Close shows only once the video has run";
    seconds(5.2);
    EXPECT_TRUE(showing(adOverlay::kRewardedClose));
    EXPECT_FALSE(showing(adOverlay::kRewardedSkip));
    press(adOverlay::kRewardedClose);
    EXPECT_FALSE(showing(adOverlay::kRewarded));
    EXPECT_EQ(money(), 40 + 500);
    step(1);
    EXPECT_EQ(engine->find("playerMoney")->getComponent<TextMesh>()->text, "540");
    // Nothing more, however long the screen stays and whatever reports come late.
    seconds(3.0);
    facade().AfterRewardVideoAd();
    EXPECT_EQ(money(), 540);
    EXPECT_TRUE(engine->log().contains(GetParam().mode == AdsMode::NetOne ? "NetOne Reward Ad Completed.."
                                                                          : "NetTwo Reward Ad Completed.."));
}

TEST_P(EachNetwork, ASkippedVideoPaysNothingAndItsPackPaysWithTheNextCompletedVideo) {
    start();
    coinScreenWithForty();
    press("coinPack_3");
    seconds(1.0);
    press(adOverlay::kRewardedSkip);
    EXPECT_FALSE(showing(adOverlay::kRewarded));
    step(2);
    ASSERT_TRUE(showing("AlertText")) << "the player is told that the skip paid nothing";
    EXPECT_EQ(engine->find("AlertText")->getComponent<Text>()->text, "Video skipped: no coins");
    seconds(6.0);
    EXPECT_EQ(money(), 40);
    EXPECT_EQ(pending(), 2) << "the pack stays pending";
    const auto* second = engine->findObjectOfType<SecondaryAds>();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsReawardedAdCalled);
    // A fresh video has loaded; this one is watched.
    facade().ShowRewardVideoAd();
    step(1);
    ASSERT_TRUE(showing(adOverlay::kRewarded));
    watchToTheEnd();
    EXPECT_EQ(money(), 40 + 2500);
}

TEST_P(EachNetwork, AVideoThatFailsToShowPaysNothing) {
    AdSettings settings = testAdSettings();
    settings.behaviour.showFailureRate = 1.0;
    start(settings);
    coinScreenWithForty();
    press("coinPack_2");
    seconds(6.0);
    EXPECT_FALSE(showing(adOverlay::kRewarded));
    EXPECT_EQ(money(), 40);
    if (GetParam().mode == AdsMode::NetOne) {
        EXPECT_TRUE(engine->log().contains(
            "HandleRewardedAdFailedToShow event received with message: the ad could not be shown"));
    }
}

TEST_P(EachNetwork, AVideoAskedForBeforeOneHasLoadedShowsNothingAndTheNextPackReplacesThePendingOne) {
    start();
    ASSERT_TRUE(engine->startOn(screens::kBuyCoin));
    step(1);
    facade().CheckFirstAndInitialize();
    press("coinPack_1");
    EXPECT_FALSE(showing(adOverlay::kRewarded));
    if (*GetParam().notReadyLine) {
        EXPECT_TRUE(engine->log().contains(GetParam().notReadyLine));
    }
    seconds(3.0);
    EXPECT_FALSE(showing(adOverlay::kRewarded)) << "a load that completes later does not start a video";
    press("coinPack_2");
    EXPECT_EQ(pending(), 1);
    ASSERT_TRUE(showing(adOverlay::kRewarded));
    watchToTheEnd();
    EXPECT_EQ(money(), 500) << "the pack chosen last, and only it";
}

TEST_P(EachNetwork, ASecondRequestWhileAVideoRunsStartsNoSecondVideoAndPaysOnce) {
    start();
    coinScreenWithForty();
    press("coinPack_2");
    ASSERT_TRUE(showing(adOverlay::kRewarded));
    facade().ShowRewardVideoAd();
    press("coinPack_3"); // behind the video: the panel takes the tap
    EXPECT_EQ(pending(), 1);
    watchToTheEnd();
    seconds(6.0);
    EXPECT_FALSE(showing(adOverlay::kRewarded));
    EXPECT_EQ(money(), 40 + 500);
}

TEST_P(EachNetwork, EscapeIsIgnoredWhileTheVideoRunsAndClosesItOnceItHasRun) {
    start();
    coinScreenWithForty();
    press("coinPack_3");
    for (int i = 0; i < 3; ++i) {
        keyTap("escape");
        seconds(1.0);
    }
    EXPECT_EQ(engine->activeSceneName(), screens::kBuyCoin) << "the coin screen heard no back key";
    ASSERT_TRUE(showing(adOverlay::kRewardedSkip)) << "the video runs on";
    seconds(2.2);
    ASSERT_TRUE(showing(adOverlay::kRewardedClose));
    keyTap("escape");
    EXPECT_FALSE(showing(adOverlay::kRewarded));
    step(2);
    EXPECT_EQ(money(), 40 + 2500);
    EXPECT_EQ(engine->activeSceneName(), screens::kBuyCoin) << "the key that closed the video went no further";
    // The pack is paid once: nothing is pending any more, here or on a coin screen built afresh.
    ASSERT_TRUE(engine->startOn(screens::kBuyCoin));
    step(2);
    facade().AfterRewardVideoAd();
    EXPECT_EQ(money(), 40 + 2500);
}

// The ads hand on the pack the video was started for and what the network reported, and nothing of a skip
// but that it happened.
TEST_P(EachNetwork, AVideoHandsOnItsPackAndTheNetworksReport) {
    start();
    coinScreenWithForty();
    RecordedRewards recorded;
    facade().rewards = &recorded;
    press("coinPack_3");
    seconds(1.0);
    press(adOverlay::kRewardedSkip);
    EXPECT_EQ(recorded.skipped, 1);
    EXPECT_TRUE(recorded.earned.empty());
    seconds(6.0);
    press("coinPack_2");
    ASSERT_TRUE(showing(adOverlay::kRewarded));
    watchToTheEnd();
    ASSERT_EQ(recorded.earned.size(), 1u);
    EXPECT_EQ(recorded.earned[0].pack, 1);
    EXPECT_EQ(recorded.earned[0].reported.amount, GetParam().reported.amount);
    EXPECT_EQ(recorded.earned[0].reported.type, GetParam().reported.type);
    EXPECT_EQ(recorded.skipped, 1);
    EXPECT_EQ(money(), 40) << "the stand-in pays nothing";
    facade().rewards = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Networks, EachNetwork, ::testing::ValuesIn(kNetworks), networkName);

// --- the pack whose video runs to the end is paid, whatever becomes of the coin screen meanwhile ---------------

enum class Meanwhile {
    GiftTapped,     // the gift reloads the coin screen a second after its tap
    BackTapped,     // Back opens the menu a second after its tap; a pack is tapped 0.4 s after it
    MenuOpens,      // a screen change asked for while the video shows
    CoinScreenAgain // a coin screen built afresh
};

struct MeanwhileCase {
    const char* what;
    Meanwhile meanwhile;
    const char* screenAfter; // once the video has closed and a second has passed
    std::int32_t gift;       // coins the gift adds
};

const MeanwhileCase kMeanwhile[] = {
    {"GiftTappedJustBefore", Meanwhile::GiftTapped, screens::kBuyCoin, 10},
    {"BackTappedJustBefore", Meanwhile::BackTapped, screens::kMenu, 0},
    {"MenuOpensUnderTheVideo", Meanwhile::MenuOpens, screens::kMenu, 0},
    {"CoinScreenBuiltAfreshUnderTheVideo", Meanwhile::CoinScreenAgain, screens::kBuyCoin, 0},
};

class PackAndMeanwhile : public AdsFixture, public ::testing::WithParamInterface<std::tuple<Network, MeanwhileCase>> {};

TEST_P(PackAndMeanwhile, TheCompletedVideoPaysItsPack) {
    const auto& [network, c] = GetParam();
    startRun(network.mode);
    coinScreenWithForty();
    if (c.meanwhile == Meanwhile::GiftTapped) press("FreeCoinsButton");
    if (c.meanwhile == Meanwhile::BackTapped) {
        press("Btn-Back");
        seconds(0.4); // the press animation blocks taps meanwhile
    }
    press("coinPack_2");
    ASSERT_TRUE(showing(adOverlay::kRewarded));
    if (c.meanwhile == Meanwhile::MenuOpens) engine->loadScene(screens::kMenu);
    if (c.meanwhile == Meanwhile::CoinScreenAgain) engine->loadScene(screens::kBuyCoin);
    watchToTheEnd();
    seconds(1.5);
    EXPECT_EQ(money(), 40 + c.gift + 500);
    EXPECT_EQ(engine->activeSceneName(), c.screenAfter);
    EXPECT_EQ(pending(), std::nullopt) << "paid, so no longer pending";
}

INSTANTIATE_TEST_SUITE_P(Cases, PackAndMeanwhile,
                         ::testing::Combine(::testing::ValuesIn(kNetworks), ::testing::ValuesIn(kMeanwhile)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).what;
                         });

// --- nothing shows, nothing pays ---------------------------------------------------------------------------

struct QuietCase {
    const char* what;
    AdsMode mode;
    bool reachable;
    bool networkOffline;
    const char* popUp; // the coin screen's message, "" for none
};

class Quiet : public AdsFixture, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(Quiet, NoBannerNoInterstitialNoVideoAndNoCoins) {
    const QuietCase& c = GetParam();
    device.reachable = c.reachable;
    AdSettings settings = testAdSettings();
    settings.behaviour.offline = c.networkOffline;
    startRun(c.mode, settings);
    coinScreenReady();
    seconds(3.0);
    for (const char* pack : {"coinPack_1", "coinPack_2", "coinPack_3"}) {
        press(pack);
        EXPECT_FALSE(showing(adOverlay::kRewarded)) << pack;
        if (*c.popUp) {
            EXPECT_TRUE(showing("Alert")) << pack;
        }
        seconds(6.0);
        facade().ShowInterstitial();
        step(1);
        EXPECT_FALSE(showing(adOverlay::kInterstitial));
    }
    EXPECT_FALSE(showing(adOverlay::kBanner));
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(pending(), 2) << "the pack tapped last stays pending";
    EXPECT_EQ(engine->log().warningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Quiet,
                         ::testing::Values(QuietCase{"AdsOff", AdsMode::Off, true, false, ""},
                                           QuietCase{"OfflineNetOne", AdsMode::NetOne, false, true, "Network Error!"},
                                           QuietCase{"OfflineNetTwo", AdsMode::NetTwo, false, true, "Network Error!"},
                                           QuietCase{"NetworkUnreachableNetOne", AdsMode::NetOne, true, true, ""},
                                           QuietCase{"NetworkUnreachableNetTwo", AdsMode::NetTwo, true, true, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- what a pack pays ----------------------------------------------------------------------------------------

// The pack's own amount, never the network's token; a pack the coin screen does not have pays nothing.
TEST_F(AdsFixture, APackPaysItsOwnAmountWhateverTheNetworkReports) {
    const std::pair<int, std::int32_t> cases[] = {{0, 200}, {1, 500}, {2, 2500}, {3, 0}, {-1, 0}};
    startRun(AdsMode::NetOne);
    coinScreenReady();
    for (const auto& [pack, coins] : cases) {
        const std::int32_t before = money();
        facade().ChoosePack(pack);
        facade().AfterRewardVideoAd({1.0, "coins"});
        EXPECT_EQ(money() - before, coins) << "pack " << pack;
        EXPECT_EQ(pending(), std::nullopt) << "pack " << pack;
    }
}

// Nothing pending is carried from one run into the next.
TEST_F(AdsFixture, ANewRunHasNoPackPending) {
    startRun(AdsMode::NetOne);
    coinScreenReady();
    press("coinPack_3");
    ASSERT_EQ(pending(), 2);
    startRun(AdsMode::NetOne);
    coinScreenReady();
    EXPECT_EQ(pending(), std::nullopt);
    facade().AfterRewardVideoAd();
    EXPECT_EQ(money(), 0);
}

// --- what the player is told ----------------------------------------------------------------------------------

TEST_F(AdsFixture, EachPackSaysThatAVideoPaysIt) {
    startRun(AdsMode::NetOne);
    coinScreenReady();
    for (const char* pack : {"coinPack_1", "coinPack_2", "coinPack_3"}) {
        bool says = false;
        for (const GameObject* part : engine->find(pack)->children())
            if (const auto* t = part->getComponent<TextMesh>()) says |= t->text.find("VIDEO") != std::string::npos;
        EXPECT_TRUE(says) << pack;
    }
}

// The video's countdown is readable: nothing of the cards under it shows through.
TEST_F(AdsFixture, TheRewardedVideoHidesTheScreenUnderIt) {
    startRun(AdsMode::NetOne);
    coinScreenReady();
    press("coinPack_1");
    ASSERT_TRUE(showing(adOverlay::kRewarded));
    FakeRenderer fake;
    SceneRenderer(*engine).render(fake);
    const auto whole = [](const FakeRenderer::Triangle& t) {
        const auto box = FakeRenderer::bounds({t});
        return box.size().x >= 1280.0f && box.size().y >= 720.0f;
    };
    // The topmost triangle that spans the screen is the video's background.
    const auto tris = fake.triangles();
    const auto top = std::find_if(tris.rbegin(), tris.rend(), whole);
    ASSERT_NE(top, tris.rend());
    for (const ScreenVertex& v : top->corners) EXPECT_EQ(v.color.a, 1.0f);
}

// --- events reach the game on the main thread, between frames -----------------------------------------------

TEST_F(AdsFixture, EventsRunOnlyWhenTheMainThreadDeliversThem) {
    startRun(AdsMode::NetOne);
    coinScreenReady();
    // A result that the network has come to waits in the queue until the frame is over.
    facade().ShowRewardVideoAd();
    ads->netOne().advance(6.0f);
    EXPECT_GT(ads->events().pendingCount(), 0u);
    EXPECT_FALSE(engine->log().contains("HandleRewardedAdRewarded"));
    ads->events().deliver();
    EXPECT_TRUE(engine->log().contains("HandleRewardedAdRewarded event received for 1 coins"));

    // An event posted from another thread runs on this one, at delivery.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread sdkThread([&] { ads->events().post([&] { ranOn = std::this_thread::get_id(); }); });
    sdkThread.join();
    engine->frame(false);
    EXPECT_EQ(ranOn, std::thread::id()) << "a frame does not deliver events";
    ads->events().deliver();
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(AdsFixture, TestModeUsesTheTestUnitsAndOtherwiseTheGamesOwn) {
    for (bool testMode : {true, false}) {
        AdSettings settings = testAdSettings();
        settings.testMode = testMode;
        startRun(AdsMode::NetOne, settings);
        ASSERT_TRUE(engine->startOn(screens::kBuyCoin));
        step(1);
        const auto* front = engine->findObjectOfType<PrimaryAdsController>();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->BannerId, testMode ? "test-banner" : "unit-banner");
        EXPECT_EQ(front->InterstitialAdId, testMode ? "test-inter" : "unit-inter");
        EXPECT_EQ(front->RewardVideoId, testMode ? "test-reward" : "unit-reward");
    }
}

TEST_F(AdsFixture, AServingNameInAnotherCaseTurnsEveryAdOff) {
    startRun(AdsMode::NetOne);
    ASSERT_TRUE(engine->startOn(screens::kBuyCoin));
    step(1);
    facade().AdsServingBy = "netone";
    facade().CheckFirstAndInitialize();
    seconds(3.0);
    EXPECT_EQ(ads->netOne().loadsAsked(), 0);
    EXPECT_EQ(ads->netTwo().initializeCalls(), 0);
}

} // namespace
} // namespace kd::test
