// Resident memory of the game on the headless backend, every frame drawn by the software renderer at
// 1280 × 720 (what a window without a GPU renderer draws).
//
//   build/release/kickdisc_match_memory [--no-draw]          one 3-minute single-player match, kick-off to
//                                                             the result panel; prints its peak resident set
//   build/release/kickdisc_match_memory --all-modes [N]      the long run: the autoplay bot plays N matches
//                                                             (default 20) of every mode in turn, shoot-out
//                                                             included, from the loading screen on, with the
//                                                             simulated ads; between its matches it visits the
//                                                             settings, shop and coin screens, and pauses each
//                                                             match once. Prints the resident set after
//                                                             matches 5, 20 and 50 (those it reaches) and after
//                                                             the last, then, last of all, the peak.

#include "app/Allocator.h"
#include "app/Autoplay.h"
#include "app/SimulatedAds.h"
#include "art/GameAssets.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/LocalDeviceServices.h"
#include "platform/SqlitePreferences.h"
#include "screens/Screens.h"

#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace kd {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

bool shows(Engine& engine, const char* name) {
    GameObject* o = engine.find(name);
    return o && o->activeInHierarchy();
}

void queueKey(Engine& engine, const char* key) {
    engine.queueInput(InputEvent{InputEvent::Kind::KeyDown, {}, 0, {}, key});
    engine.queueInput(InputEvent{InputEvent::Kind::KeyUp, {}, 0, {}, key});
}

// What the bot leaves out: the screens off the menu that lead to no match, and the pause panel. Back on the
// menu after a match it opens each side screen in turn (the bot leaves each with Escape), and in each match
// it pauses once and resumes.
class Tour {
public:
    void beforeFrame(Engine& engine, long matchesPlayed) {
        const std::string& name = engine.activeSceneName();
        if (name != screen_) {
            screen_ = name;
            framesOnScreen_ = 0;
            paused_ = false;
        }
        ++framesOnScreen_;
        if (name == screens::kMenu && toured_ < matchesPlayed && framesOnScreen_ == 1) {
            engine.loadScene(kSideScreens[next_]);
            if (++next_ == kSideScreens.size()) {
                next_ = 0;
                toured_ = matchesPlayed;
            }
            return;
        }
        if (name != screens::kGame && name != screens::kPenalty) return;
        if (framesOnScreen_ == kPauseAtFrame && !paused_) {
            queueKey(engine, "p");
            paused_ = true;
        }
        // An interstitial may show over the panel first; the bot closes it, and the click lands after.
        if (paused_ && framesOnScreen_ > kPauseAtFrame && framesOnScreen_ % 30 == 0 && shows(engine, "ResumeBtn"))
            engine.queueInput(InputEvent{InputEvent::Kind::Click, {}, 0, {}, "ResumeBtn"});
    }

private:
    static constexpr std::array<const char*, 5> kSideScreens{screens::kSettings, screens::kShop, screens::kShopTeam,
                                                             screens::kShopFormation, screens::kBuyCoin};
    static constexpr long kPauseAtFrame = 240;
    std::string screen_;
    long framesOnScreen_ = 0;
    bool paused_ = false;
    long toured_ = 0;
    std::size_t next_ = 0;
};

struct Run {
    explicit Run(bool draw) {
        backendLog.setEcho(false);
        backend = makeHeadlessBackend({.render = draw, .width = kWidth, .height = kHeight}, backendLog);
        prefs = SqlitePreferences::open(SqlitePreferencesDef{.path = ":memory:", .log = {}});
        prefs->setInt(keys::kGameTime, 1);
        engine = std::make_unique<Engine>(EngineDef{
            .backend = backend.get(), .preferences = prefs.get(), .device = &device, .seed = 1, .echoLog = false});
        attachRunState(*engine, run);
    }

    GameAssets assets; // outlives the engine
    Log backendLog;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<SqlitePreferences> prefs;
    LocalDeviceServices device{
        DeviceServicesDef{.offline = false, .fixedUtcSeconds = 1798020000, .open = {}, .log = {}}};
    RunState run; // outlives the engine
    std::unique_ptr<Engine> engine;
};

int oneMatch(bool draw) {
    constexpr long kFrameCap = 12000; // a 3-minute match is 10 800 frames
    long frames = 0;
    {
        Run r(draw);
        Engine& engine = *r.engine;
        registerGame(engine, r.assets);
        engine.startOn(screens::kGame);
        while (frames < kFrameCap && !(frames % 60 == 0 && engine.log().contains("GAME IS FINISHED."))) {
            engine.frame(draw);
            ++frames;
        }
    }
    std::printf("match: %ld frames%s, peak RSS %.1f MB\n", frames, draw ? " drawn at 1280x720" : ", none drawn",
                peakMb());
    return frames < kFrameCap ? 0 : 1;
}

int allModes(long matches) {
    AdSettings ads;
    ads.primaryIds = {.banner = "bench-banner",
                      .interstitial = "bench-interstitial",
                      .rewarded = "bench-rewarded",
                      .testBanner = "bench-test-banner",
                      .testInterstitial = "bench-test-interstitial",
                      .testRewarded = "bench-test-rewarded",
                      .testDevice = ""};
    // Every match is at most 3 minutes of 60 frames a second; menus, brackets and ads add a little.
    const long frameCap = matches * 14000;
    long frames = 0;
    {
        Run r(true);
        Engine& engine = *r.engine;
        SimulatedAds simulated(engine, r.assets, SimulatedAdsDef{.mode = AdsMode::NetOne, .settings = ads, .seed = 1});
        registerGame(engine, r.assets, &simulated.services());
        engine.startOn(screens::kLoading);
        AutoplayOptions options;
        options.mode = AutoplayMode::All;
        options.matches = matches;
        Autoplay bot(options, 1);
        Tour tour;
        std::size_t noted = 0;
        while (!bot.done() && frames < frameCap) {
            bot.beforeFrame(engine);
            tour.beforeFrame(engine, static_cast<long>(bot.matches().size()));
            engine.frame(true);
            simulated.betweenFrames(engine.time().unscaledDeltaTime);
            ++frames;
            for (; noted < bot.matches().size(); ++noted) {
                const long n = static_cast<long>(noted) + 1;
                if (n == 5 || n == 20 || n == 50 || n == matches)
                    std::printf("after match %ld (%s): RSS %.1f MB\n", n, Autoplay::modeName(bot.matches()[noted].mode),
                                static_cast<double>(residentKb()) / 1024.0);
                std::fflush(stdout);
            }
        }
        simulated.detach();
    }
    std::printf("all modes: %ld frames drawn at 1280x720, peak RSS %.1f MB\n", frames, peakMb());
    return frames < frameCap ? 0 : 1;
}

} // namespace
} // namespace kd

int main(int argc, char** argv) {
    // As the game does.
    kd::tuneAllocator();
    if (argc > 1 && std::strcmp(argv[1], "--all-modes") == 0) {
        const long matches = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 20;
        if (matches < 1) {
            std::fprintf(stderr, "kickdisc_match_memory: --all-modes takes a match count of 1 or more\n");
            return 2;
        }
        return kd::allModes(matches);
    }
    return kd::oneMatch(!(argc > 1 && std::strcmp(argv[1], "--no-draw") == 0));
}
