/*
 * Turns the command line into a checked Options value, or into a UsageError holding the help text
 * or one message. configure tells CLI11 where each value goes: flags and plain paths straight into
 * Options, values that need checking as text into RawOptions. The check functions then convert
 * that text and share one Checker, which keeps the first problem. Their order matters, as
 * checkOutputs needs the frame count from checkNumbers, and checkPaths compares the output files
 * checkOutputs has collected. An input script is loaded last, once all else has passed.
 */
#include "app/Options.h"

#include "core/DecimalText.h"
#include "core/Printable.h"
#include "platform/LocalDeviceServices.h"
#include "platform/SqlitePreferences.h"
#include "teams/CpuLevel.h"
#include "teams/TeamsManager.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include <sys/stat.h>

namespace kd {

namespace {

// The engine caps one frame at a third of a second; a longer step would silently run slower.
constexpr double kMaxStep = 1.0 / 3.0;
// Limit for each side of --window, in pixels.
constexpr int kMaxWindowSide = 16384;

// The command line as CLI11 hands it over, before any value is checked.
struct RawOptions {
    // Text that stays empty counts as not given: its check is skipped or falls back to a default.
    std::string frames, seconds, seed, window, clock, step, ads;
    std::optional<std::string> autoplay; // set, possibly empty, when --autoplay was given
    std::string autoplayMode, matches, teams, cpuLevel;
    std::vector<std::string> screenshots, dumps;
};

// Takes the text only if all of it is a number that fits T. from_chars skips no blanks and takes
// no '+', and for an unsigned T no '-' either, so a seed of "-1" is refused instead of wrapping
// round.
template <class T> std::optional<T> wholeNumber(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> decimal(const std::string& text) { return finiteDecimal(text); }

// Only the text is lowered, so `suffix` must be given in lower case: "Shot.PNG" ends with ".png",
// but nothing ends with ".PNG". The length check keeps the iterator from moving before the start
// of the text.
bool endsWithNoCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                      [](char s, char t) { return s == std::tolower(static_cast<unsigned char>(t)); });
}

// Collects the first problem found; later checks are skipped once there is one.
class Checker {
public:
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The first message wins and later ones are dropped, so the checks can go on calling this
    // without testing ok() first. An empty message would not count as a failure.
    void fail(std::string message) {
        if (ok()) error_ = std::move(message);
    }

private:
    std::string error_;
};

// CLI11 keeps references to the fields of `o` and `raw` and fills them during the parse, so both
// must live until that is over.
void configure(CLI::App& app, Options& o, RawOptions& raw) {
    app.set_help_flag("-h,--help", "Print this help and exit");
    // A later value wins, so a wrapper script's defaults can be overridden by appending.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // An option copies the defaults at the moment it is added, so the policy above has to be set
    // before the first one.
    app.add_flag("--headless", o.headless, "No window and no sound device; a fixed frame step");
    app.add_option("--frames", raw.frames, "Stop after N frames")->type_name("N");
    app.add_option("--seconds", raw.seconds, "Stop after S seconds of game time")->type_name("S");
    app.add_option("--data-dir", o.dataDir, "Folder of the preferences store (created if missing)")->type_name("DIR");
    app.add_option("--seed", raw.seed, "Seed of the random generator (0 ... 4294967295)")->type_name("N");
    app.add_option("--screen", o.screen, "Start on this screen instead of the loading screen")->type_name("NAME");
    app.add_flag("--list-screens", o.listScreens, "Print the screens, one a line, and exit");
    app.add_option("--input", o.inputPath, "Play an input script")->type_name("FILE");
    app.add_option("--record", o.recordPath, "Write the input of this run as a script")->type_name("FILE");
    // TakeAll replaces the default of keeping only the last value, so each use adds a file.
    // Without allow_extra_args(false), a list option would also swallow the words that follow its
    // value.
    app.add_option("--screenshot", raw.screenshots, "Write that frame as a .png or .bmp (repeatable)")
        ->type_name("FRAME:FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    app.add_option("--dump", raw.dumps, "Write the screen's objects after that frame as JSON (repeatable)")
        ->type_name("FRAME:FILE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    app.add_option("--log", o.logPath, "Also write the log to FILE")->type_name("FILE");
    app.add_option("--window", raw.window, "Window size in pixels (default 1280x720)")->type_name("WxH");
    app.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    app.add_flag("--offline", o.offline, "Act as if there were no internet");
    app.add_option("--clock", raw.clock, "Fix the device clock, e.g. 2026-12-23T10:00:00Z")->type_name("ISO8601");
    app.add_option("--ads", raw.ads, "Simulated ad network: net-one (default), net-two or off")->type_name("NETWORK");
    app.add_option("--ads-config", o.adsConfigPath, "Ad settings: identifiers and the simulated networks' behaviour")
        ->type_name("FILE");
    app.add_option("--step", raw.step, "Seconds per headless frame (default 1/60)")->type_name("SECONDS");
    // expected(0, 1) lets the option stand alone. The string is then set but empty, which
    // checkAutoplay takes as strong, while an unset one means no bot.
    app.add_option("--autoplay", raw.autoplay, "A bot plays the human side: casual or strong (default strong)")
        ->type_name("STRENGTH")
        ->expected(0, 1);
    app.add_option("--autoplay-mode", raw.autoplayMode,
                   "Where the bot goes from the menu: single (default), two, tournament, penalty or all")
        ->type_name("MODE");
    app.add_option("--matches", raw.matches, "With --autoplay: play N matches back to back, then exit")->type_name("N");
    app.add_option("--teams", raw.teams, "With --autoplay: the team ids the bot picks for side 1 and side 2")
        ->type_name("A:B");
    app.add_option("--cpu-level", raw.cpuLevel,
                   "With --autoplay: the CPU level the bot picks on the ground screen: 0 Classic, 1 Pro, 2 Legend")
        ->type_name("N");
    app.add_option("--audio-out", o.audioOutPath, "Headless: write the mixed sound of the run as a .wav")
        ->type_name("FILE");
    app.add_option("--frame-times", o.frameTimesPath, "Write when each frame was shown, in ms since the start")
        ->type_name("FILE");
    app.footer("Headless without --frames or --seconds runs until the input script quits, or at most 10 minutes "
               "of frame time.");
}

// Splits FRAME:FILE for --screenshot and --dump. On a bad value it records the failure and returns
// nothing, so callers only have to skip the entry.
std::optional<FrameOutput> frameOutput(const std::string& option, const std::string& value, Checker& check) {
    // The first colon splits, so the path may hold more of them: "30:a:b.png" is frame 30 and the
    // file "a:b.png".
    const std::size_t colon = value.find(':');
    const auto frame = colon == std::string::npos ? std::nullopt : wholeNumber<long>(value.substr(0, colon));
    if (!frame || *frame < 0) {
        check.fail(option + " " + inQuotes(value) + ": expected FRAME:FILE with FRAME a whole number from 0");
        return std::nullopt;
    }
    FrameOutput out{*frame, value.substr(colon + 1)};
    if (out.path.empty()) {
        check.fail(option + " " + inQuotes(value) + ": no file after the frame number");
        return std::nullopt;
    }
    return out;
}

// Converts the numeric options. A field of `o` is set only from a good value, so an option left
// out keeps the default that Options gives it.
void checkNumbers(const RawOptions& raw, Options& o, Checker& check) {
    if (!raw.frames.empty()) {
        const auto n = wholeNumber<long>(raw.frames);
        if (!n || *n < 1)
            check.fail("--frames " + inQuotes(raw.frames) + ": expected a whole number of frames from 1");
        else
            o.frames = *n;
    }
    if (!raw.seconds.empty()) {
        const auto s = decimal(raw.seconds);
        if (!s || *s <= 0.0)
            check.fail("--seconds " + inQuotes(raw.seconds) + ": expected a number of seconds above 0");
        else
            o.seconds = *s;
    }
    if (!raw.seed.empty()) {
        const auto seed = wholeNumber<std::uint32_t>(raw.seed);
        if (!seed)
            check.fail("--seed " + inQuotes(raw.seed) + ": expected a whole number from 0 to 4294967295");
        else
            o.seed = *seed;
    }
    if (!raw.step.empty()) {
        // Checked as the float the engine steps with: a tiny value would become a frame of no time at all.
        const auto step = decimal(raw.step);
        // A number such as 1e-50 is above zero as a double but becomes 0 as a float. Comparing
        // with the smallest normal float refuses it, along with the subnormal values just above
        // zero. The upper limit is tested on the double, before any rounding.
        const float asFloat = step ? static_cast<float>(*step) : 0.0f;
        if (!step || !(asFloat >= std::numeric_limits<float>::min()) || *step > kMaxStep)
            check.fail("--step " + inQuotes(raw.step) + ": expected seconds per frame above 0 and at most 1/3");
        else
            o.step = asFloat;
    }
}

void checkDevice(const RawOptions& raw, Options& o, Checker& check) {
    if (!raw.window.empty()) {
        // "1600x900" splits at its first 'x' into 1600 and 900. In "1600x900x2" the second part is
        // "900x2", which wholeNumber refuses.
        const std::size_t x = raw.window.find('x');
        const auto w = x == std::string::npos ? std::nullopt : wholeNumber<int>(raw.window.substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : wholeNumber<int>(raw.window.substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide) {
            check.fail("--window " + inQuotes(raw.window) + ": expected WIDTHxHEIGHT in pixels, such as 1600x900");
        } else {
            o.windowWidth = *w;
            o.windowHeight = *h;
        }
    }
    if (!raw.clock.empty()) {
        if (const auto seconds = parseIso8601Utc(raw.clock))
            o.clockUtcSeconds = *seconds;
        else
            check.fail("--clock " + inQuotes(raw.clock) + ": expected a UTC time such as 2026-12-23T10:00:00Z");
    }
    if (raw.ads == "net-one" || raw.ads.empty())
        o.ads = AdsMode::NetOne;
    else if (raw.ads == "net-two")
        o.ads = AdsMode::NetTwo;
    else if (raw.ads == "off")
        o.ads = AdsMode::Off;
    else
        check.fail("--ads " + inQuotes(raw.ads) + ": expected net-one, net-two or off");
}

// An empty text means that --autoplay-mode was left out and gives the default, Single. Nothing is
// returned for an unknown word, and the caller writes the message.
std::optional<AutoplayMode> autoplayMode(const std::string& text) {
    if (text.empty() || text == "single") return AutoplayMode::Single;
    if (text == "two") return AutoplayMode::TwoPlayers;
    if (text == "tournament") return AutoplayMode::Tournament;
    if (text == "penalty") return AutoplayMode::Penalty;
    if (text == "all") return AutoplayMode::All;
    return std::nullopt;
}

void checkAutoplay(const RawOptions& raw, Options& o, Checker& check) {
    // Without --autoplay the bot's other options would have no effect, so giving one is an error.
    // With several, the message names the first in this list, not the first on the command line.
    if (!raw.autoplay) {
        for (const auto& [option, value] :
             {std::pair{"--autoplay-mode", &raw.autoplayMode}, std::pair{"--matches", &raw.matches},
              std::pair{"--teams", &raw.teams}, std::pair{"--cpu-level", &raw.cpuLevel}})
            if (!value->empty()) check.fail(std::string(option) + " needs --autoplay");
        return;
    }
    // Filled in a local and copied to `o` at the end, so o.autoplay stays unset on the early
    // return above.
    AutoplayOptions a;
    if (*raw.autoplay == "casual")
        a.strength = BotStrength::Casual;
    else if (!raw.autoplay->empty() && *raw.autoplay != "strong")
        check.fail("--autoplay " + inQuotes(*raw.autoplay) + ": expected casual or strong");
    // Also runs when the option was left out, since the empty text is a mode of its own to
    // autoplayMode.
    if (const auto mode = autoplayMode(raw.autoplayMode))
        a.mode = *mode;
    else
        check.fail("--autoplay-mode " + inQuotes(raw.autoplayMode) +
                   ": expected single, two, tournament, penalty or all");
    if (!raw.matches.empty()) {
        const auto n = wholeNumber<long>(raw.matches);
        if (!n || *n < 1)
            check.fail("--matches " + inQuotes(raw.matches) + ": expected a whole number of matches from 1");
        else
            a.matches = *n;
    }
    if (!raw.teams.empty()) {
        const std::size_t colon = raw.teams.find(':');
        const auto t1 = colon == std::string::npos ? std::nullopt : wholeNumber<int>(raw.teams.substr(0, colon));
        const auto t2 = colon == std::string::npos ? std::nullopt : wholeNumber<int>(raw.teams.substr(colon + 1));
        // Ids count from 0, so the last one is one below the count.
        constexpr int kLast = TeamsManager::kTeamCount - 1;
        if (!t1 || !t2 || *t1 < 0 || *t2 < 0 || *t1 > kLast || *t2 > kLast)
            check.fail("--teams " + inQuotes(raw.teams) + ": expected two team ids from 0 to " + std::to_string(kLast) +
                       ", such as 4:9");
        else if (*t1 == *t2)
            check.fail("--teams " + inQuotes(raw.teams) + ": the two sides need different teams");
        // Stored even when a check above failed; parseOptions then returns the error and drops
        // `o`, so bad ids never reach the caller.
        a.team1 = t1;
        a.team2 = t2;
    }
    if (!raw.cpuLevel.empty()) {
        const auto level = wholeNumber<int>(raw.cpuLevel);
        if (!level || *level < 0 || *level >= kCpuLevelCount)
            check.fail("--cpu-level " + inQuotes(raw.cpuLevel) + ": expected 0 (Classic), 1 (Pro) or 2 (Legend)");
        else
            a.cpuLevel = level;
    }
    o.autoplay = a;
}

void checkOutputs(const RawOptions& raw, Options& o, Checker& check) {
    for (const std::string& value : raw.screenshots) {
        auto out = frameOutput("--screenshot", value, check);
        // frameOutput has already recorded why. Going on keeps the loop simple, as only the first
        // failure is shown.
        if (!out) continue;
        if (!endsWithNoCase(out->path, ".png") && !endsWithNoCase(out->path, ".bmp"))
            check.fail("--screenshot " + inQuotes(value) + ": the file must end in .png or .bmp");
        o.screenshots.push_back(std::move(*out));
    }
    for (const std::string& value : raw.dumps)
        if (auto out = frameOutput("--dump", value, check)) o.dumps.push_back(std::move(*out));
    // An output on a frame that never runs would silently not appear.
    if (!check.ok() || !o.frames) return;
    // Frames count from 0, so --frames 10 runs 0 to 9 and an output on frame 10 is refused.
    // Without --frames the last frame is not known here and nothing is checked. The list's address
    // tells which option to name.
    for (const auto* list : {&o.screenshots, &o.dumps})
        for (const FrameOutput& out : *list)
            if (out.frame >= *o.frames)
                check.fail((list == &o.screenshots ? "--screenshot " : "--dump ") + std::to_string(out.frame) + ":" +
                           printable(out.path) + ": frame " + std::to_string(out.frame) + " never runs with --frames " +
                           std::to_string(*o.frames) + " (frames count from 0)");
}

// Whether two paths name one file: the same file on disk when both are there, else the same place once ".",
// ".." and links in the part that exists are resolved.
bool sameFile(const std::string& a, const std::string& b) {
    // Device and inode together identify a file, so links to one file count as the same even when
    // their names differ.
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    namespace fs = std::filesystem;
    // At least one file is missing, which is usual for an output not yet written. weakly_canonical
    // resolves the part that exists and tidies the rest, so "out/../a.txt" and "a.txt" come out
    // equal. An error left in either code makes the answer false.
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb && ca == cb;
}

// A path together with its option, so that a clash can be reported in the user's own terms.
struct NamedPath {
    std::string option; // the option that names it, as a message shows it
    std::string path;
};

// Every file the run writes, and the one it reads: no two may be one file, or one would overwrite the other
// (or the script it plays, or the player's store).
void checkDistinctFiles(const Options& o, Checker& check) {
    std::vector<NamedPath> outputs;
    if (o.logPath) outputs.push_back({"--log", *o.logPath});
    if (o.recordPath) outputs.push_back({"--record", *o.recordPath});
    for (const FrameOutput& out : o.screenshots) outputs.push_back({"--screenshot", out.path});
    for (const FrameOutput& out : o.dumps) outputs.push_back({"--dump", out.path});
    if (o.audioOutPath) outputs.push_back({"--audio-out", *o.audioOutPath});
    if (o.frameTimesPath) outputs.push_back({"--frame-times", *o.frameTimesPath});
    // Files the run must not overwrite with an output. They are compared with each output but not
    // with one another. For --data-dir it is the store's file inside the folder that counts, not
    // the folder.
    std::vector<NamedPath> others;
    if (o.inputPath) others.push_back({"--input", *o.inputPath});
    if (o.adsConfigPath) others.push_back({"--ads-config", *o.adsConfigPath});
    if (o.dataDir) others.push_back({"--data-dir", SqlitePreferences::pathIn(*o.dataDir)});
    // Both loops stop at the first clash, which saves further file lookups whose messages would be
    // dropped anyway.
    for (std::size_t i = 0; i < outputs.size() && check.ok(); ++i) {
        const NamedPath& out = outputs[i];
        for (const NamedPath& other : others)
            if (sameFile(out.path, other.path))
                check.fail(out.option + " " + inQuotes(out.path, kWholeText) + ": would overwrite " +
                           (other.option == "--input"        ? "the input script it plays"
                            : other.option == "--ads-config" ? "the ad settings it reads"
                                                             : "the player's store") +
                           " (" + other.option + " " + inQuotes(other.path, kWholeText) + ")");
        // Starting at i + 1 compares each pair of outputs once and never a file with itself.
        for (std::size_t j = i + 1; j < outputs.size() && check.ok(); ++j)
            if (sameFile(out.path, outputs[j].path))
                check.fail(out.option + " " + inQuotes(out.path, kWholeText) + " and " + outputs[j].option + " " +
                           inQuotes(outputs[j].path, kWholeText) + " name the same file");
    }
}

// Checks the options that are plain paths. Files of --screenshot and --dump are missing from the
// table because frameOutput has already refused empty ones.
void checkPaths(Options& o, Checker& check) {
    // Pointers to the optionals, so the loop can tell an option left out (unset, fine) from one
    // given an empty path (an error).
    const std::pair<const char*, std::optional<std::string>*> paths[] = {
        {"--data-dir", &o.dataDir},         {"--input", &o.inputPath},
        {"--record", &o.recordPath},        {"--log", &o.logPath},
        {"--ads-config", &o.adsConfigPath},

        {"--audio-out", &o.audioOutPath},   {"--frame-times", &o.frameTimesPath}};
    for (const auto& [option, path] : paths)
        if (*path && (*path)->empty()) check.fail(std::string(option) + ": the path is empty");
    if (o.audioOutPath && !o.headless)
        check.fail("--audio-out needs --headless (in a window the sound goes to the sound device)");
    else if (o.audioOutPath && !endsWithNoCase(*o.audioOutPath, ".wav"))
        check.fail("--audio-out " + inQuotes(*o.audioOutPath) + ": the file must end in .wav");
    // Only with all paths in order: an empty or malformed one would make the comparison of files
    // pointless.
    if (check.ok()) checkDistinctFiles(o, check);
}

} // namespace

std::variant<Options, UsageError> parseOptions(const std::vector<std::string>& args) {
    Options o;
    RawOptions raw;
    CLI::App app{"Kickdisc: table soccer with flicked discs.", "kickdisc"};
    configure(app, o, raw);
    try {
        // CLI11 takes a vector of arguments last-first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        // This overload uses up the vector it is given, so it gets a copy and `args` stays as it
        // was.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it must be caught first or a request for help
        // would be reported as a mistake. The 0 marks it as no failure; the error returns leave
        // that field at its default.
        return UsageError{app.help(), 0};
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        // CLI11 may put line breaks in a message; an error here is to stay on one line.
        std::replace(message.begin(), message.end(), '\n', ' ');
        return UsageError{message + " (see --help)"};
    }

    Checker check;
    checkNumbers(raw, o, check);
    checkDevice(raw, o, check);
    checkAutoplay(raw, o, check);
    checkOutputs(raw, o, check);
    checkPaths(o, check);
    // Reading the script can be slow, so it waits until every other option is good. The script's
    // own message already names the file, and the line where there is one, so it is passed on
    // unchanged.
    if (check.ok() && o.inputPath) {
        auto script = InputScript::load(*o.inputPath);
        if (auto* error = std::get_if<ScriptError>(&script))
            check.fail(error->message);
        else
            o.script = std::move(std::get<InputScript>(script));
    }
    // `o` may be partly filled with refused values at this point, so it must not be returned once
    // any check has failed.
    if (!check.ok()) return UsageError{check.error()};
    return o;
}

} // namespace kd
