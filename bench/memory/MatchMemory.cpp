// Peak memory of a whole match: a 3-minute single-player match on the headless backend, kick-off to the
// result panel, every frame drawn by the software renderer at 1280 × 720 (what a window without a GPU
// renderer draws). Prints the frames run and the process's peak resident set size.
//
//   build/release/kickdisc_match_memory [--no-draw]

#include "art/GameAssets.h"
#include "core/PrefKeys.h"
#include "core/ScreenNames.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/LocalDeviceServices.h"
#include "platform/SqlitePreferences.h"
#include "screens/Screens.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    using namespace kd;
    const bool draw = !(argc > 1 && std::strcmp(argv[1], "--no-draw") == 0);
    constexpr long kFrameCap = 12000; // a 3-minute match is 10 800 frames
    long frames = 0;
    {
        GameAssets assets;
        Log backendLog;
        backendLog.setEcho(false);
        auto backend = makeHeadlessBackend({.render = draw, .width = 1280, .height = 720}, backendLog);
        auto prefs = SqlitePreferences::open(SqlitePreferencesDef{.path = ":memory:", .log = {}});
        prefs->setInt(keys::kGameTime, 1);
        LocalDeviceServices device(
            DeviceServicesDef{.offline = true, .fixedUtcSeconds = 1798020000, .open = {}, .log = {}});
        RunState run; // outlives the engine
        Engine engine(EngineDef{
            .backend = backend.get(), .preferences = prefs.get(), .device = &device, .seed = 1, .echoLog = false});
        attachRunState(engine, run);
        registerGame(engine, assets);
        engine.startOn(screens::kGame);
        while (frames < kFrameCap && !(frames % 60 == 0 && engine.log().contains("GAME IS FINISHED."))) {
            engine.frame(draw);
            ++frames;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("match: %ld frames%s, peak RSS %.1f MB\n", frames, draw ? " drawn at 1280x720" : ", none drawn",
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return frames < kFrameCap ? 0 : 1;
}
