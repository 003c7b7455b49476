// A full-screen ad over any screen: what is under it stands still and hears nothing, keys included;
// Escape closes an interstitial, and a rewarded video only once it has run to the end.

#include "ads/AdsFixture.h"
#include "engine/UI.h"
#include "match/GlobalGameManager.h"
#include "match/PauseManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace kd::test {
namespace {

struct Network {
    const char* name;
    AdsMode mode;
};
const Network kNetworks[] = {{"NetOne", AdsMode::NetOne}, {"NetTwo", AdsMode::NetTwo}};

class UnderAnAd : public AdsFixture {
protected:
    // A run whose ads have loaded, its match settings stored as the team screens store them.
    void ready(AdsMode mode) {
        startRun(mode);
        prefs->setInt(keys::kGameTime, 1);
        coinScreenReady();
    }
    void open(const std::string& screen) {
        prefs->setInt(keys::kIsPenalty, screen == screens::kPenalty ? 1 : 0);
        engine->loadScene(screen);
        seconds(1.5);
        ASSERT_EQ(engine->activeSceneName(), screen);
    }

    // The screen as it stands: the clocks, and every object of it (not the ad's own) with its place,
    // turn, size and text.
    std::vector<std::string> screenNow() const {
        std::vector<std::string> now{engine->activeSceneName(),
                                     fmt::format("{} {}", engine->time().time, engine->time().timeSinceLevelLoad)};
        for (const auto& o : engine->objects()) {
            if (o->destroyed() || underTheAd(*o)) continue;
            const Transform& t = o->transform();
            const Vec3 p = t.position(), s = t.localScale();
            const Quat q = t.rotation();
            std::string line = fmt::format("{} {} {} {} {} {} {} {} {} {} {} {}", o->name(), o->activeSelf(), p.x, p.y,
                                           p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z);
            if (const auto* text = o->getComponent<Text>()) line += " " + text->text;
            if (const auto* mesh = o->getComponent<TextMesh>()) line += " " + mesh->text;
            now.push_back(line);
        }
        return now;
    }
    static bool underTheAd(const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (p->name() == adOverlay::kCanvas) return true;
        return false;
    }

    // Everything a player could do to the screen, over about two seconds, clear of the ad's own
    // buttons in the corners: taps, a flick, and the keys the screens listen to.
    void tryEverything(bool withEscape) {
        for (const Vec2 at : {Vec2{200, 200}, Vec2{640, 360}, Vec2{1000, 520}, Vec2{640, 120}, Vec2{300, 600}}) {
            engine->queueInput(InputEvent{InputEvent::Kind::MouseMove, at, 0, {}, {}});
            engine->queueInput(InputEvent{InputEvent::Kind::MouseDown, at, 0, {}, {}});
            step(1);
            engine->queueInput(InputEvent{InputEvent::Kind::MouseMove, at + Vec2{-150, -40}, 0, {}, {}});
            step(10);
            engine->queueInput(InputEvent{InputEvent::Kind::MouseUp, at + Vec2{-150, -40}, 0, {}, {}});
            step(10);
        }
        for (const char* key : {"p", "r", "space", "return"}) keyTap(key);
        if (withEscape) keyTap("escape");
        seconds(0.5);
    }
};

// --- every screen, both networks, both kinds of full-screen ad ------------------------------------------------

class EveryScreen : public UnderAnAd,
                    public ::testing::WithParamInterface<std::tuple<Network, const char*, bool /*rewarded*/>> {};

TEST_P(EveryScreen, StandsStillUnderTheAdAndHearsNothing) {
    const auto& [network, screen, rewarded] = GetParam();
    ready(network.mode);
    open(screen);
    if (rewarded)
        facade().ShowRewardVideoAd();
    else
        facade().ShowInterstitial();
    step(1);
    ASSERT_TRUE(showing(rewarded ? adOverlay::kRewarded : adOverlay::kInterstitial));
    const std::vector<std::string> before = screenNow();

    tryEverything(rewarded);
    EXPECT_EQ(screenNow(), before);

    if (rewarded) {
        ASSERT_TRUE(showing(adOverlay::kRewardedSkip)) << "Escape does not end a video that is still running";
        seconds(3.0);
        ASSERT_TRUE(showing(adOverlay::kRewardedClose));
        EXPECT_EQ(screenNow(), before);
    }
    keyTap("escape");
    EXPECT_FALSE(showing(rewarded ? adOverlay::kRewarded : adOverlay::kInterstitial)) << "Escape closes it";
    EXPECT_EQ(screenNow(), before) << "the key that closed the ad reached nothing under it";

    // The screen comes back to life where it stood.
    const double then = engine->time().time;
    seconds(0.5);
    EXPECT_GT(engine->time().time, then);
}

INSTANTIATE_TEST_SUITE_P(All, EveryScreen,
                         ::testing::Combine(::testing::ValuesIn(kNetworks),
                                            ::testing::Values(screens::kLoading, screens::kMenu, screens::kConfig,
                                                              screens::kStadium, screens::kGame, screens::kTournament,
                                                              screens::kPenalty, screens::kShop,
                                                              screens::kShopFormation, screens::kShopTeam,
                                                              screens::kBuyCoin, screens::kSettings, screens::kDemo),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             std::string screen = std::get<1>(info.param);
                             std::erase_if(screen, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return std::string(std::get<0>(info.param).name) + screen +
                                    (std::get<2>(info.param) ? "Rewarded" : "Interstitial");
                         });

// --- the two ways a match met an interstitial -----------------------------------------------------------------

class MatchUnderAnAd : public UnderAnAd, public ::testing::WithParamInterface<Network> {
protected:
    PauseManager& pause() {
        auto* p = engine->findObjectOfType<PauseManager>();
        EXPECT_NE(p, nullptr);
        return *p;
    }
};

TEST_P(MatchUnderAnAd, PlayAgainStartsTheNewMatchOnlyOnceTheInterstitialIsClosed) {
    ready(GetParam().mode);
    open(screens::kGame);
    run.match.gameIsFinished = true;
    engine->findWithTag("GameController")->getComponent<GlobalGameManager>()->manageGameFinishState();
    step(1);
    press("BtnRestart");
    ASSERT_EQ(engine->activeSceneName(), screens::kGame);
    ASSERT_TRUE(showing(adOverlay::kInterstitial));
    step(1); // the new screen's copies of the kept-alive objects go at the end of the frame after its build
    // Long enough for the CPU to have taken a turn and for both clocks to have moved.
    const std::vector<std::string> before = screenNow();
    seconds(6.0);
    EXPECT_EQ(screenNow(), before);

    press(adOverlay::kInterstitialClose);
    seconds(2.0);
    EXPECT_NE(screenNow(), before) << "the new match is under way";
}

TEST_P(MatchUnderAnAd, ThePauseInterstitialKeepsTheMatchPausedWhateverKeyIsPressed) {
    ready(GetParam().mode);
    open(screens::kGame);
    keyTap("p");
    ASSERT_TRUE(showing(adOverlay::kInterstitial));
    ASSERT_TRUE(pause().isPaused);
    for (const char* key : {"p", "r"}) {
        keyTap(key);
        EXPECT_TRUE(pause().isPaused) << key;
        EXPECT_TRUE(showing(adOverlay::kInterstitial)) << key;
    }
    keyTap("escape");
    EXPECT_FALSE(showing(adOverlay::kInterstitial));
    step(2);
    EXPECT_TRUE(pause().isPaused) << "the Escape that closed the ad did not also resume the match";
    keyTap("escape");
    EXPECT_FALSE(pause().isPaused) << "the next one does";
}

INSTANTIATE_TEST_SUITE_P(Networks, MatchUnderAnAd, ::testing::ValuesIn(kNetworks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kd::test
