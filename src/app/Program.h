#pragma once

#include "app/Options.h"

#include <chrono>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace kd {

class Engine;

// How a run ended.
struct ProgramResult {
    int exitCode = 0;         // 0 done, 1 no window could be opened, 2 bad input (nothing was stored)
    long frames = 0;          // frames run
    double gameSeconds = 0.0; // game time when the run stopped
};

// The kickdisc program: checks the command line, opens the window (or runs headless), the preferences store
// and the device services, and runs frames until the player quits or the run's limit is reached.
//
//   auto parsed = Program::parse({"--headless", "--frames", "120"});
//   Program program(std::get<Options>(parsed));
//   program.onFinished = [](Engine& engine) { /* read the final state */ };
//   ProgramResult result = program.run();
class Program {
public:
    // Parses the arguments after the program's name: every option, the input script, and the screen name
    // against the game's registry. Opens and stores nothing.
    static std::variant<Options, UsageError> parse(const std::vector<std::string>& args);
    // The game's screens in list order (position 0 is the loading screen).
    static std::vector<std::string> screenNames();

    // `started`: when the program began, which --frame-times counts from.
    explicit Program(Options options, std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now())
        : options_(std::move(options)), started_(started) {}

    // Called once after the last frame, while the engine still holds the final screen.
    std::function<void(Engine&)> onFinished;

    // Runs the program as the options say. Messages for the user go to standard error.
    ProgramResult run();

    // The whole command: parse (bad input: one line on standard error, exit 2), then run.
    static int main(int argc, char** argv);

private:
    Options options_;
    std::chrono::steady_clock::time_point started_;
};

} // namespace kd
