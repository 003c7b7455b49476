#pragma once

#include "app/InputScript.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kd {

// Which simulated ad network serves the desktop build.
enum class AdsMode { NetOne, NetTwo, Off };

// How the autoplay bot plays side 1 (and the second human): as a casual player aims, or along its best line.
enum class BotStrength { Casual, Strong };
// Which way the autoplay bot goes from the menu; All takes each in turn, so one run visits the whole game.
enum class AutoplayMode { Single, TwoPlayers, Tournament, Penalty, All };

// `--autoplay`: a bot plays the human side through the pointer, from the menu on.
struct AutoplayOptions {
    BotStrength strength = BotStrength::Strong;
    AutoplayMode mode = AutoplayMode::Single;
    long matches = 1;         // `--matches N`: then the run ends
    std::optional<int> team1; // `--teams A:B`: the team ids chosen for side 1 and side 2 on the team screen
    std::optional<int> team2;
    std::optional<int> cpuLevel; // `--cpu-level N`: the CPU level (0 … 2) the bot picks on the ground screen
};

// An output written after one frame: `--screenshot FRAME:FILE`, `--dump FRAME:FILE`.
struct FrameOutput {
    long frame = 0; // 0 = the first frame run
    std::string path;
};

// Everything the command line asks for, checked: a value here is one the program can use as it is.
struct Options {
    bool headless = false;
    std::optional<long> frames;    // stop after this many frames (≥ 1)
    std::optional<double> seconds; // stop once this much game time has passed (> 0)
    std::optional<std::string> dataDir;
    std::optional<std::uint32_t> seed; // empty: 1 headless (repeatable), a fresh one in a window
    std::optional<std::string> screen; // empty: the loading screen
    std::optional<std::string> inputPath;
    InputScript script; // read from inputPath
    std::optional<std::string> recordPath;
    std::vector<FrameOutput> screenshots; // .png or .bmp
    std::vector<FrameOutput> dumps;
    std::optional<std::string> logPath;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool offline = false;
    std::optional<std::int64_t> clockUtcSeconds; // `--clock`: the device clock always reads this
    AdsMode ads = AdsMode::NetOne;
    std::optional<std::string> adsConfigPath; // `--ads-config`: the ad settings file (read when the run starts)
    float step = 1.0f / 60.0f;                // seconds per headless frame
    std::optional<AutoplayOptions> autoplay;
    std::optional<std::string> audioOutPath;   // `--audio-out FILE.wav`, headless only
    std::optional<std::string> frameTimesPath; // `--frame-times FILE`: when each frame was shown
    bool listScreens = false;
};

// Why the command line cannot run, in one line; exit status 0 with the text on standard output for --help.
struct UsageError {
    std::string message;
    int exitCode = 2;
};

// Parses the arguments after the program's name, reading the input script too. Touches nothing else: the
// screen name is checked against the registry by the caller.
std::variant<Options, UsageError> parseOptions(const std::vector<std::string>& args);

} // namespace kd
