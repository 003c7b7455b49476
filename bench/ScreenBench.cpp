// What the game's own screens cost, built by the same registry as the program, on the headless backend
// with a real in-memory store:
//   Screen/Draw1280x720/<screen>  one frame of a screen drawn by the software renderer at 1280 × 720
//   Screen/Change/<screen>        a screen change from the menu to that screen and back, art already made
//   Match/Headless3Minutes        a whole 3-minute single-player match, kick-off to the result panel,
//                                 nothing drawn (as `kickdisc --headless` runs it); items are frames
//   Match/CpuLevel/<level>        the same match against the CPU at that level (side 1 never shoots, so
//                                 the CPU plays every other turn); `longest_us` is the slowest frame of the
//                                 match, the one a player would feel as a stall
//   Screen/Return/<screen>/<via>  the longest frame of the first second back on a screen left a second
//                                 before for the next (the team screen, the ground screen, the shop)
//   Screen/FirstVisit/<screen>    the longest frame of a screen's first second, drawn at 1280 × 720 from a
//                                 fresh asset library (nothing made yet) after a second on the screen a
//                                 player comes from, frames waiting for art as a window's do; Pause is the
//                                 pause panel's first opening a second into a match. The time is that frame.
//                                 Loading, the run's first frame, starts with what the program makes while
//                                 its window opens.
// Art is made once per benchmark run, before the timing starts, as the program makes it once per run,
// except in the first visits, which are about the art not made yet.

#include "art/GameAssets.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/LocalDeviceServices.h"
#include "platform/SqlitePreferences.h"
#include "screens/LoadingScreen.h"
#include "screens/Screens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace kd {
namespace {

// A fixed clock and no network, so every run sees the same device.
constexpr std::int64_t kClock = 1798020000; // 2026-12-23T10:00:00Z
constexpr const char* kMatchOver = "GAME IS FINISHED.";
// A 3-minute match is 10 800 frames; this leaves room for the kick-off and the final whistle.
constexpr long kMatchFrameCap = 12000;

// The run's one asset library, as the program keeps one: art made for one benchmark serves the next.
std::unique_ptr<GameAssets> sharedAssets;

GameAssets& benchAssets() {
    if (!sharedAssets) sharedAssets = std::make_unique<GameAssets>();
    return *sharedAssets;
}

struct GameRun {
    Log backendLog;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<SqlitePreferences> prefs;
    RunState state;
    LocalDeviceServices device{DeviceServicesDef{.offline = true, .fixedUtcSeconds = kClock, .open = {}, .log = {}}};
    std::unique_ptr<Engine> engine;

    GameRun(bool render, const std::string& screen, GameAssets& assets = benchAssets(), double artWaitSeconds = -1.0) {
        backendLog.setEcho(false);
        assets.setDrawing(render);
        // Frames that wait only a little for art are a window's, whose first frame waits for all of it.
        backend = makeHeadlessBackend({.render = render,
                                       .width = 1280,
                                       .height = 720,
                                       .artWaitSeconds = artWaitSeconds,
                                       .firstFrameWaitsForArt = artWaitSeconds >= 0.0},
                                      backendLog);
        prefs = SqlitePreferences::open(SqlitePreferencesDef{.path = ":memory:", .log = [](const std::string&) {}});
        // A single-player match of 3 minutes, as the ground screen stores it.
        prefs->setInt(keys::kGameMode, 0);
        prefs->setInt(keys::kGameTime, 1);
        engine = std::make_unique<Engine>(EngineDef{
            .backend = backend.get(), .preferences = prefs.get(), .device = &device, .seed = 1, .echoLog = false});
        attachRunState(*engine, state);
        registerGame(*engine, assets);
        engine->startOn(screen);
    }
    ~GameRun() { engine.reset(); }
};

void drawScreen(benchmark::State& state, const std::string& screen) {
    GameRun run(true, screen);
    // The first frames upload the textures and rasterise the text; a player sees the frames after.
    for (int i = 0; i < 10; ++i) run.engine->frame(true);
    for (auto _ : state) run.engine->frame(true);
    state.SetItemsProcessed(state.iterations());
    if (run.engine->activeSceneName() != screen) state.SkipWithError(("left " + screen).c_str());
}

void changeScreen(benchmark::State& state, const std::string& screen) {
    GameRun run(false, screens::kMenu);
    auto visit = [&](const std::string& name) {
        run.engine->loadScene(name);
        run.engine->frame(false);
    };
    visit(screen);
    visit(screens::kMenu);
    for (auto _ : state) {
        visit(screen);
        visit(screens::kMenu);
    }
    state.SetItemsProcessed(2 * state.iterations());
}

void headlessMatch(benchmark::State& state) {
    { GameRun warm(false, screens::kGame); } // the match's art, made once
    long frames = 0;
    for (auto _ : state) {
        GameRun run(false, screens::kGame);
        long n = 0;
        // The log is searched once a second of game time, not every frame.
        while (n < kMatchFrameCap && !(n % 60 == 0 && run.engine->log().contains(kMatchOver))) {
            run.engine->frame(false);
            ++n;
        }
        if (n >= kMatchFrameCap) state.SkipWithError("the match did not end");
        frames += n;
    }
    state.SetItemsProcessed(frames);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The longest of `n` drawn frames, in seconds.
double longestFrame(Engine& engine, int n) {
    double longest = 0.0;
    for (int i = 0; i < n; ++i) {
        const auto start = Clock::now();
        engine.frame(true);
        longest = std::max(longest, secondsSince(start));
    }
    return longest;
}

// A second of frames: long enough for a screen's art, made on the worker, to have come in.
constexpr int kVisitFrames = 60;

// A screen's first visit as a player makes it: a second on the screen that leads there (the loading screen
// is the first of a run), then the change, the longest frame from there on counting.
void firstVisit(benchmark::State& state, const std::string& screen, const std::string& from) {
    for (auto _ : state) {
        GameAssets assets;
        // The program has the loading screen's art made while SDL opens the window, which takes about as
        // long as that art here (30–50 ms); this first frame starts with it all made.
        if (from.empty()) {
            prepareLoadingScreen(assets);
            assets.finishPreparing();
        }
        const auto start = Clock::now();
        GameRun run(true, from.empty() ? screen : from, assets, kWindowArtWaitSeconds);
        double longest = 0.0;
        if (from.empty()) {
            run.engine->frame(true);
            longest = secondsSince(start);
        } else {
            longestFrame(*run.engine, kVisitFrames);
            run.engine->loadScene(screen);
        }
        longest = std::max(longest, longestFrame(*run.engine, kVisitFrames));
        state.SetIterationTime(longest);
        // The loading screen moves on to the menu by itself.
        if (screen != screens::kLoading && run.engine->activeSceneName() != screen)
            state.SkipWithError(("left " + screen).c_str());
    }
}

// A return to a screen a second after leaving it for the next, a second on each as in a first visit:
// the longest frame back on it. Its copies went as the next screen opened; what it shows was painted
// ahead meanwhile.
void returnVisit(benchmark::State& state, const std::string& screen, const std::string& via) {
    for (auto _ : state) {
        GameAssets assets;
        GameRun run(true, screen, assets, kWindowArtWaitSeconds);
        longestFrame(*run.engine, kVisitFrames);
        run.engine->loadScene(via);
        longestFrame(*run.engine, kVisitFrames);
        run.engine->loadScene(screen);
        state.SetIterationTime(longestFrame(*run.engine, kVisitFrames));
        if (run.engine->activeSceneName() != screen) state.SkipWithError(("left " + screen).c_str());
    }
}

void firstPause(benchmark::State& state) {
    for (auto _ : state) {
        GameAssets assets;
        GameRun run(true, screens::kGame, assets, kWindowArtWaitSeconds);
        longestFrame(*run.engine, kVisitFrames);
        assets.finishPreparing();
        InputEvent press;
        press.kind = InputEvent::Kind::Click;
        press.name = "PauseBtn";
        run.engine->queueInput(press);
        state.SetIterationTime(longestFrame(*run.engine, kVisitFrames));
        if (!run.engine->find("PausePanel") || !run.engine->find("PausePanel")->activeInHierarchy())
            state.SkipWithError("the pause panel did not open");
    }
}

// The longest single frame of a whole match against the CPU at `level`, timed frame by frame.
void cpuLevelMatch(benchmark::State& state, int level) {
    { GameRun warm(false, screens::kGame); }
    double longest = 0.0;
    long frames = 0;
    for (auto _ : state) {
        // The level is stored before the match screen is built, as the ground screen's Start stores it.
        GameRun run(false, screens::kMenu);
        run.prefs->setInt(keys::kCpuLevel, level);
        run.engine->loadScene(screens::kGame);
        long n = 0;
        while (n < kMatchFrameCap && !(n % 60 == 0 && run.engine->log().contains(kMatchOver))) {
            const auto start = std::chrono::steady_clock::now();
            run.engine->frame(false);
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            ++n;
        }
        if (n >= kMatchFrameCap) state.SkipWithError("the match did not end");
        frames += n;
    }
    state.SetItemsProcessed(frames);
    state.counters["longest_us"] = benchmark::Counter(longest);
}

// Every screen but the loading screen (which forwards to the menu) and the menu itself.
const char* const kVisited[] = {screens::kConfig,     screens::kStadium,  screens::kGame,     screens::kPenalty,
                                screens::kTournament, screens::kShop,     screens::kShopTeam, screens::kShopFormation,
                                screens::kBuyCoin,    screens::kSettings, screens::kDemo};

// Each screen and the screen a player reaches it from; the loading screen is where a run starts.
struct FirstVisitRoute {
    const char* screen;
    const char* from;
};
const FirstVisitRoute kFirstVisits[] = {
    {screens::kLoading, ""},
    {screens::kMenu, screens::kLoading},
    {screens::kConfig, screens::kMenu},
    {screens::kStadium, screens::kConfig},
    {screens::kGame, screens::kStadium},
    {screens::kPenalty, screens::kMenu},
    {screens::kTournament, screens::kMenu},
    {screens::kShop, screens::kMenu},
    {screens::kShopTeam, screens::kShop},
    {screens::kShopFormation, screens::kShop},
    {screens::kBuyCoin, screens::kMenu},
    {screens::kSettings, screens::kMenu},
};

// A screen and the one a player leaves it for and comes straight back from.
const FirstVisitRoute kReturns[] = {
    {screens::kMenu, screens::kConfig},
    {screens::kConfig, screens::kStadium},
    {screens::kMenu, screens::kShop},
};

bool registerScreens() {
    for (const char* screen : {screens::kMenu, screens::kGame})
        benchmark::RegisterBenchmark((std::string("Screen/Draw1280x720/") + screen).c_str(), [screen](
                                                                                                 benchmark::State& s) {
            drawScreen(s, screen);
        })->Unit(benchmark::kMillisecond);
    for (const char* screen : kVisited)
        benchmark::RegisterBenchmark((std::string("Screen/Change/") + screen).c_str(), [screen](benchmark::State& s) {
            changeScreen(s, screen);
        })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Match/Headless3Minutes", headlessMatch)->Unit(benchmark::kMillisecond);
    for (const auto& [name, level] : {std::pair{"Classic", 0}, std::pair{"Pro", 1}, std::pair{"Legend", 2}})
        benchmark::RegisterBenchmark((std::string("Match/CpuLevel/") + name).c_str(), [level](benchmark::State& s) {
            cpuLevelMatch(s, level);
        })->Unit(benchmark::kMillisecond);
    for (const FirstVisitRoute& route : kFirstVisits)
        benchmark::RegisterBenchmark((std::string("Screen/FirstVisit/") + route.screen).c_str(),
                                     [route](benchmark::State& s) { firstVisit(s, route.screen, route.from); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    for (const FirstVisitRoute& route : kReturns)
        benchmark::RegisterBenchmark((std::string("Screen/Return/") + route.screen + "/" + route.from).c_str(),
                                     [route](benchmark::State& s) { returnVisit(s, route.screen, route.from); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    benchmark::RegisterBenchmark("Screen/FirstVisit/Pause", firstPause)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    return true;
}

const bool registered = registerScreens();

} // namespace
} // namespace kd
