#include "app/Program.h"

#include "app/Allocator.h"
#include "app/Autoplay.h"
#include "app/FrameTimes.h"
#include "app/RunFiles.h"
#include "app/ScreenDump.h"
#include "app/SimulatedAds.h"
#include "app/WavFile.h"
#include "art/GameAssets.h"
#include "core/Printable.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/Host.h"
#include "platform/LocalDeviceServices.h"
#include "platform/SqlitePreferences.h"
#include "screens/LoadingScreen.h"
#include "screens/RunState.h"
#include "screens/Screens.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>

namespace kd {

namespace {

constexpr const char* kTag = "kickdisc";
// A headless run without --frames stops at the first of these, so a script that never quits (or a paused match
// under --seconds, or a tiny --step) cannot hang a test machine: ten minutes at the default step.
constexpr double kSafetyCapSeconds = 600.0;
constexpr long kSafetyCapFrames = 36000;
// Where no worker thread paints art ahead, each frame gives it this much wall-clock time after it has run.
constexpr double kArtSliceSeconds = 0.004;

void printError(const std::string& message) { std::fprintf(stderr, "%s: %s\n", kTag, message.c_str()); }

// Lines written before the engine exists (the backend's, the store's) wait here and then go into the
// engine's log, so the log file holds every line of the run; after the engine is gone they go to stdout.
class LogRelay {
public:
    void write(const std::string& line) {
        if (target_)
            target_->write(line);
        else if (closed_)
            std::printf("%s\n", line.c_str());
        else
            pending_.push_back(line);
    }
    void attach(Log& target) {
        target_ = &target;
        for (const std::string& line : pending_) target.write(line);
        pending_.clear();
    }
    void detach() {
        target_ = nullptr;
        closed_ = true;
    }
    const std::vector<std::string>& pending() const { return pending_; }

private:
    Log* target_ = nullptr;
    bool closed_ = false;
    std::vector<std::string> pending_;
};

// One run of the program, holding what it opened in the order it must be closed (the engine first).
class Session {
public:
    Session(const Options& options, const std::function<void(Engine&)>& onFinished,
            FrameTimes::Clock::time_point started)
        : o_(options), onFinished_(onFinished), started_(started) {
        backendLog_.setEcho(false);
        backendLog_.addSink([this](const std::string& line) { relay_.write(line); });
    }
    ~Session() {
        if (ads_) ads_->detach();
        // The screen's objects may still write settings while they are destroyed.
        engine_.reset();
        relay_.detach();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ProgramResult run();

private:
    bool openBackend();
    std::string openStore();
    std::string openRecording();
    std::string openAudioOut();
    std::string openFrameTimes();
    void startEngine();
    std::string readAdSettings();
    void startAds();
    // Runs one frame, or ends the run (false) once it should stop.
    bool frame();
    bool shouldStop();
    void afterFrame(long frame);
    void record(long frame);
    void finish();

    const Options& o_;
    const std::function<void(Engine&)>& onFinished_;
    const FrameTimes::Clock::time_point started_;
    LogRelay relay_;
    Log backendLog_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<SqlitePreferences> store_;
    std::unique_ptr<LocalDeviceServices> device_;
    // The run's art and sound, kept from screen to screen; it outlives the engine whose screens use it.
    GameAssets assets_{host::threadsAvailable() ? GameAssets::Worker::Thread : GameAssets::Worker::BetweenFrames};
    // What the run keeps across screens; like the art, it outlives the engine whose components use it.
    RunState run_;
    std::unique_ptr<Engine> engine_;
    LoadedAdSettings adSettings_;
    std::unique_ptr<SimulatedAds> ads_;
    MadeFolder dataFolder_;
    std::ofstream record_;
    WavFile audioOut_;
    FrameTimes frameTimes_;
    std::vector<std::int16_t> mixed_;
    std::unique_ptr<Autoplay> bot_;
    std::uint32_t seed_ = 1;
    long frames_ = 0;
    std::string shownScreen_; // the screen the last frame showed, as told to the host
};

// Exit status 2 means that nothing was touched: every path is checked before anything is made, and the store,
// the one thing that can still turn out unusable, opens before any output file is created or emptied.
ProgramResult Session::run() {
    seed_ = o_.seed ? *o_.seed : o_.headless ? 1u : std::random_device{}();
    if (std::string error = checkRunFiles(o_); !error.empty()) {
        printError(error);
        return {2};
    }
    if (std::string error = readAdSettings(); !error.empty()) {
        printError(error);
        return {2};
    }
    // Opening a window takes SDL a good part of the first frame's time; the loading screen's art is made
    // meanwhile, so the screen can be shown as soon as there is a renderer.
    if (!o_.headless && !o_.screen) prepareLoadingScreen(assets_);
    if (!openBackend()) {
        std::string reason;
        for (const std::string& line : relay_.pending()) reason += (reason.empty() ? "" : "; ") + line;
        printError("cannot open a window" + (reason.empty() ? std::string() : " (" + reason + ")") +
                   "; use --headless to run without one");
        return {1};
    }
    std::string error = openStore();
    if (error.empty()) error = openRecording();
    if (error.empty()) error = openAudioOut();
    if (error.empty()) error = openFrameTimes();
    if (!error.empty()) {
        printError(error);
        return {2};
    }
    startEngine();
    host::runFrames([this] { return frame(); });
    return {0, frames_, engine_->time().time};
}

bool Session::openBackend() {
    // A run that draws nothing paints no texture and makes no art ahead of the screens.
    assets_.setDrawing(!o_.headless || !o_.screenshots.empty());
    if (o_.headless) {
        // Drawing costs time, so the off-screen surface exists only when a screenshot needs it.
        backend_ = makeHeadlessBackend(HeadlessBackendDef{.frameStep = o_.step,
                                                          .render = !o_.screenshots.empty(),
                                                          .mixAudio = o_.audioOutPath.has_value()},
                                       backendLog_);
    } else {
        backend_ = makeSdlBackend(SdlBackendDef{.width = o_.windowWidth,
                                                .height = o_.windowHeight,
                                                .fullscreen = o_.fullscreen,
                                                .singleThreaded = !host::threadsAvailable()},
                                  backendLog_);
    }
    return backend_ != nullptr;
}

// With --data-dir the player asked for that folder, so a store that cannot be used there stops the run; the
// per-user folder falls back to a store in memory, which tells the player that progress is not saved.
std::string Session::openStore() {
    std::string path;
    if (o_.dataDir) {
        if (std::string error = dataFolder_.make(*o_.dataDir); !error.empty())
            return "--data-dir " + inQuotes(*o_.dataDir, kWholeText) + ": cannot create the folder (" + error + ")";
        path = SqlitePreferences::pathIn(*o_.dataDir);
    } else if (const std::string folder = host::storageFolder().value_or(userDataFolder()); !folder.empty()) {
        path = SqlitePreferences::pathIn(folder);
    }
    store_ = SqlitePreferences::open(SqlitePreferencesDef{
        .path = path, .log = [this](const std::string& l) { relay_.write(l); }, .committed = host::afterCommit()});
    if (!o_.dataDir || store_->readFromFile()) return {};
    const std::string problem = store_->openProblem();
    store_.reset();
    dataFolder_.undo();
    return "--data-dir " + inQuotes(*o_.dataDir, kWholeText) + ": cannot keep the player's data in " +
           inQuotes(path, kWholeText) + " (" + problem + ")";
}

std::string Session::openRecording() {
    if (!o_.recordPath) return {};
    record_.open(*o_.recordPath, std::ios::binary | std::ios::trunc);
    if (!record_)
        return "--record " + inQuotes(*o_.recordPath, kWholeText) + ": cannot write (" + std::strerror(errno) + ")";
    return {};
}

std::string Session::openAudioOut() {
    if (!o_.audioOutPath) return {};
    if (std::string why = audioOut_.open(*o_.audioOutPath, kMixerRate); !why.empty())
        return "--audio-out " + inQuotes(*o_.audioOutPath, kWholeText) + ": cannot write (" + why + ")";
    return {};
}

std::string Session::openFrameTimes() {
    if (!o_.frameTimesPath) return {};
    if (std::string why = frameTimes_.open(*o_.frameTimesPath, started_); !why.empty())
        return "--frame-times " + inQuotes(*o_.frameTimesPath, kWholeText) + ": cannot write (" + why + ")";
    return {};
}

void Session::startEngine() {
    device_ = std::make_unique<LocalDeviceServices>(DeviceServicesDef{
        .offline = o_.offline,
        .fixedUtcSeconds = o_.clockUtcSeconds,
        .open = [this](const std::string& url) { return backend_->openUrl(url); },
        .log = [this](const std::string& line) { relay_.write(line); },
        .reachable = host::internetReachable(),
    });
    engine_ = std::make_unique<Engine>(
        EngineDef{.backend = backend_.get(), .preferences = store_.get(), .device = device_.get(), .seed = seed_});
    Log& log = engine_->log();
    if (o_.logPath && !log.openFile(*o_.logPath))
        log.warning(kTag, "cannot write the log to " + inQuotes(*o_.logPath, kWholeText));
    relay_.attach(log);
    host::watchStore(*store_);

    attachRunState(*engine_, run_);
    startAds();
    registerGame(*engine_, assets_, &ads_->services());
    const std::string screen = o_.screen.value_or(screens::kLoading);
    const std::string mode = o_.headless ? fmt::format("headless, {:.4f} s a frame", o_.step) : "in a window";
    log.write(fmt::format("{}: starting on '{}' ({}), seed {}, preferences in {}", kTag, screen, mode, seed_,
                          store_->path()));
    if (record_.is_open()) {
        record_ << "# kickdisc input recording; replay with --input FILE --seed " << seed_;
        if (o_.headless) record_ << " --step " << fmt::format("{}", o_.step);
        record_ << (o_.headless ? "" : " (recorded in a window, where frame lengths follow the wall clock)") << '\n';
    }
    if (!engine_->startOn(screen)) log.warning(kTag, "no screen named " + inQuotes(screen));
    if (o_.autoplay) bot_ = std::make_unique<Autoplay>(*o_.autoplay, seed_);
}

// The ad settings of the environment and --ads-config; a file that cannot be read or used is bad input, like
// an unreadable input script.
std::string Session::readAdSettings() {
    adSettings_ = loadAdSettings(AdSettingsSource{
        .environment = [](const std::string& name) -> std::optional<std::string> {
            const char* value = std::getenv(name.c_str());
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        .file = o_.adsConfigPath,
    });
    std::string error;
    for (const std::string& line : adSettings_.fileErrors) error += (error.empty() ? "" : "; ") + line;
    return error;
}

// The simulated networks with the run's ad settings; --offline keeps every request from loading.
void Session::startAds() {
    LoadedAdSettings& loaded = adSettings_;
    Log& log = engine_->log();
    for (const std::string& note : loaded.notes) log.write(note);
    for (const std::string& problem : loaded.problems) log.warning("ads", problem);
    const AdSettings& s = loaded.settings;
    const PrimaryAdIds& one = s.primaryIds;
    const bool netOneIds = s.testMode ? !(one.testBanner + one.testInterstitial + one.testRewarded).empty()
                                      : !(one.banner + one.interstitial + one.rewarded).empty();
    const SecondaryAdIds& two = s.secondaryIds;
    const bool netTwoIds = !(two.banner + two.interstitial + two.rewarded).empty();
    if ((o_.ads == AdsMode::NetOne && !netOneIds) || (o_.ads == AdsMode::NetTwo && !netTwoIds))
        log.write(std::string("ads: ") + (o_.ads == AdsMode::NetOne ? "net-one" : "net-two") +
                  " has no identifiers, so its ads will not load (set them with --ads-config FILE or the "
                  "KICKDISC_ADS_* variables)");
    loaded.settings.behaviour.offline = o_.offline;
    ads_ = std::make_unique<SimulatedAds>(*engine_, assets_,
                                          SimulatedAdsDef{.mode = o_.ads, .settings = loaded.settings, .seed = seed_});
}

// One turn of the program's frame loop, which the place it runs in drives (host::runFrames).
//   in:        each frame's input-script events and the autoplay bot's, queued just before the frame; the
//              window's own events
//   keeps:     the frame number (0 = the first frame run)
//   hands out: screenshots and dumps after their frames, a recording line for each event a frame ran on, and
//              the frame's mixed sound to --audio-out; without a worker thread, a slice of the art ahead
//   ends:      on quit (script or window), after --frames, once --seconds of game time have passed, once the
//              bot has played its matches, or, headless with neither limit, at the safety cap
bool Session::frame() {
    Engine& engine = *engine_;
    if (shouldStop()) {
        finish();
        return false;
    }
    for (const InputEvent& e : o_.script.eventsAt(frames_)) engine.queueInput(e);
    if (bot_) bot_->beforeFrame(engine);
    const bool screenshot = std::any_of(o_.screenshots.begin(), o_.screenshots.end(),
                                        [&](const FrameOutput& s) { return s.frame == frames_; });
    // A screen is told to the host once a frame has shown it.
    const bool newScreen = engine.activeSceneName() != shownScreen_;
    // A window shows every frame; headless draws only the frames a screenshot needs.
    engine.frame(!o_.headless || screenshot);
    if (frameTimes_.isOpen()) frameTimes_.shown(frames_);
    ads_->betweenFrames(engine.time().unscaledDeltaTime);
    record(frames_);
    if (audioOut_.isOpen()) {
        engine.audio().takeMixed(mixed_);
        audioOut_.append(mixed_);
        mixed_.clear();
    }
    afterFrame(frames_);
    if (newScreen) {
        shownScreen_ = engine.activeSceneName();
        host::screenShown(shownScreen_);
    }
    ++frames_;
    assets_.runBetweenFrames(kArtSliceSeconds);
    return true;
}

bool Session::shouldStop() {
    const Engine& engine = *engine_;
    if (engine.quitRequested()) return true;
    if (o_.frames && frames_ >= *o_.frames) return true;
    if (o_.seconds && engine.time().time >= *o_.seconds) return true;
    if (bot_ && bot_->done()) return true;
    // The bot's matches each get the limit of a whole run.
    const long runs = bot_ ? o_.autoplay->matches : 1;
    if (o_.headless && !o_.frames &&
        (frames_ >= kSafetyCapFrames * runs || engine.time().unscaledTime >= kSafetyCapSeconds * runs)) {
        engine_->log(fmt::format("{}: stopping at the safety limit of {} frames or {:.0f} s of frame time (no "
                                 "--frames, and no quit before it)",
                                 kTag, kSafetyCapFrames * runs, kSafetyCapSeconds * runs));
        return true;
    }
    return false;
}

void Session::afterFrame(long frame) {
    Engine& engine = *engine_;
    // The first screen's art is made as it is built and as its components start, in the first frame.
    if (frame == 0) {
        const GameAssets::Tally& made = assets_.tally();
        engine.log(fmt::format("assets: start-up art took {:.0f} ms ({} pieces)", made.seconds * 1000.0, made.pieces));
    }
    for (const FrameOutput& shot : o_.screenshots) {
        if (shot.frame != frame) continue;
        Renderer* renderer = engine.backend().renderer();
        if (!renderer || !renderer->saveScreenshot(shot.path))
            engine.log().warning(kTag, "cannot write the screenshot of frame " + std::to_string(frame) + " to " +
                                           inQuotes(shot.path, kWholeText));
    }
    for (const FrameOutput& dump : o_.dumps)
        if (dump.frame == frame && !writeScreenDump(engine, frame, dump.path))
            engine.log().warning(kTag, "cannot write the dump of frame " + std::to_string(frame) + " to " +
                                           inQuotes(dump.path, kWholeText));
}

void Session::record(long frame) {
    if (!record_.is_open()) return;
    bool wrote = false;
    for (const InputEvent& e : engine_->lastFrameEvents()) {
        if (auto line = InputScript::formatLine(frame, e)) {
            record_ << *line << '\n';
        } else {
            // Kept as a comment so the recording shows that something happened here.
            record_ << "# " << frame << ": left out an event a script cannot hold\n";
        }
        wrote = true;
    }
    // Flushed per frame, so a run that crashes still leaves the input that led there.
    if (wrote) record_.flush();
}

void Session::finish() {
    Engine& engine = *engine_;
    for (const auto* list : {&o_.screenshots, &o_.dumps})
        for (const FrameOutput& out : *list)
            if (out.frame >= frames_)
                engine.log().warning(kTag, "frame " + std::to_string(out.frame) + " never ran; nothing written to " +
                                               inQuotes(out.path, kWholeText));
    if (record_.is_open()) {
        record_.close();
        if (!record_)
            engine.log().warning(kTag, "the recording " + inQuotes(*o_.recordPath, kWholeText) + " is incomplete");
    }
    if (audioOut_.isOpen() && !audioOut_.close())
        engine.log().warning(kTag, "the sound " + inQuotes(*o_.audioOutPath, kWholeText) + " is incomplete");
    if (frameTimes_.isOpen()) {
        engine.log(frameTimes_.summary());
        if (!frameTimes_.close())
            engine.log().warning(kTag,
                                 "the frame times " + inQuotes(*o_.frameTimesPath, kWholeText) + " are incomplete");
    }
    engine.log(fmt::format("{}: ran {} frames, {:.2f} s of game time", kTag, frames_, engine.time().time));
    if (bot_)
        for (const std::string& line : bot_->summary()) engine.log(line);
    if (onFinished_) onFinished_(engine);
}

} // namespace

std::vector<std::string> Program::screenNames() {
    // A registry needs an engine; this one draws nothing and has no store, so asking opens nothing.
    Log quiet;
    quiet.setEcho(false);
    auto backend = makeHeadlessBackend(HeadlessBackendDef{.render = false}, quiet);
    Engine engine(EngineDef{.backend = backend.get(), .echoLog = false});
    GameAssets assets(GameAssets::Worker::BetweenFrames); // registering makes no art, so it needs no worker
    registerGame(engine, assets);
    return engine.screenNames();
}

std::variant<Options, UsageError> Program::parse(const std::vector<std::string>& args) {
    auto parsed = parseOptions(args);
    const auto* options = std::get_if<Options>(&parsed);
    if (!options || !options->screen) return parsed;
    const std::vector<std::string> names = screenNames();
    if (std::find(names.begin(), names.end(), *options->screen) != names.end()) return parsed;
    std::string known;
    for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
    return UsageError{"--screen " + inQuotes(*options->screen) + ": no such screen (the screens are " + known + ")"};
}

ProgramResult Program::run() {
    if (options_.listScreens) {
        for (const std::string& name : screenNames()) std::printf("%s\n", name.c_str());
        return {0};
    }
    Session session(options_, onFinished, started_);
    return session.run();
}

int Program::main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    tuneAllocator();
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    auto parsed = parse(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        if (error->exitCode == 0) {
            std::fputs(error->message.c_str(), stdout);
            return 0;
        }
        printError(error->message);
        return error->exitCode;
    }
    return Program(std::move(std::get<Options>(parsed)), started).run().exitCode;
}

} // namespace kd
