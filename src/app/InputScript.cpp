/*
 * Reads input scripts into events sorted by frame and writes single events back as script lines.
 * load reads the file and hands its text to parse, which runs parseLine on one line after another
 * and stops at the first error, so a script is taken whole or not at all. parseLine splits a line
 * into words and passes those after the event's kind to readPoint, readTouch or readKey.
 * formatLine is the reverse path and refuses events whose line would not read back the same.
 */
#include "app/InputScript.h"

#include "core/DecimalText.h"
#include "core/Printable.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace kd {

namespace {

constexpr const char* kKinds = "down, move, up, touch, key, click or quit";
// Far beyond any real script (a ten-minute recording is a few megabytes), but a bound: a path such as
// /dev/zero must end in an error, not in the program eating memory.
constexpr std::size_t kMaxScriptBytes = std::size_t{32} << 20;

// Ties a touch phase to its word in a script. readTouch looks it up by word and formatLine by
// phase, so one table serves both directions.
struct PhaseName {
    std::string_view name;
    TouchPhase phase;
};
constexpr std::array<PhaseName, 5> kPhases{{
    {"began", TouchPhase::Began},
    {"moved", TouchPhase::Moved},
    {"ended", TouchPhase::Ended},
    {"stationary", TouchPhase::Stationary},
    {"canceled", TouchPhase::Canceled},
}};

// Newline is not in the list, as lines are already split when this is used. '\r' is, so lines
// ending in "\r\n" parse the same as those ending in "\n".
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Views into `s`, so a run of words can be taken back as the original text (key and object names).
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        // Trailing blanks end the inner loops with i equal to start, which must not add an empty
        // word.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The text from the start of `first` to the end of `last`, inner spacing as written.
std::string_view span(std::string_view first, std::string_view last) {
    // Both views must lie in the same text, with `first` not after `last`, since the length comes
    // from subtracting their pointers.
    return {first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())};
}

template <class T> std::optional<T> wholeNumber(std::string_view w) {
    T value{};
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // The whole word has to be used up: "12" passes, "12a" stops early and fails, and a number too
    // big for T fails through ec.
    if (ec != std::errc{} || end != w.data() + w.size()) return std::nullopt;
    return value;
}

std::optional<float> coordinate(std::string_view w) { return finiteFloat(w); }

// Reads "X Y" into `at`; the error names the event so the line's author sees what was expected.
std::string readPoint(std::string_view kind, std::span<const std::string_view> args, Vec2& at) {
    if (args.size() != 2) return inQuotes(kind) + " takes X Y, got " + std::to_string(args.size()) + " value(s)";
    const auto x = coordinate(args[0]);
    if (!x) return inQuotes(args[0]) + " is not a number (X of " + inQuotes(kind) + ")";
    const auto y = coordinate(args[1]);
    if (!y) return inQuotes(args[1]) + " is not a number (Y of " + inQuotes(kind) + ")";
    // Written only once both numbers are good, so a failed read leaves `at` as it was.
    at = {*x, *y};
    return {};
}

std::string readTouch(std::span<const std::string_view> args, InputEvent& e) {
    if (args.size() != 4) return "'touch' takes ID PHASE X Y, got " + std::to_string(args.size()) + " value(s)";
    const auto id = wholeNumber<int>(args[0]);
    if (!id || *id < 0) return inQuotes(args[0]) + " is not a finger id (a whole number from 0)";
    const auto* phase =
        std::find_if(kPhases.begin(), kPhases.end(), [&](const PhaseName& p) { return p.name == args[1]; });
    if (phase == kPhases.end()) return "unknown touch phase " + inQuotes(args[1]) + "; expected began, moved or ended";
    e.kind = InputEvent::Kind::Touch;
    e.id = *id;
    e.phase = phase->phase;
    // The event already holds its id and phase if the point turns out bad; parseLine then returns
    // the error without handing the event on.
    return readPoint("touch", args.subspan(2), e.position);
}

std::string readKey(std::span<const std::string_view> args, InputEvent& e) {
    // A key name may contain spaces, so the last word is the state and everything before it the
    // name: "Left Shift down" gives the name "Left Shift" and the state "down". Two words are the
    // least that can hold both.
    if (args.size() < 2) return "'key' takes NAME down|up";
    const std::string_view state = args.back();
    if (state != "down" && state != "up") return "'key' ends in down or up, not " + inQuotes(state);
    e.kind = state == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.name = std::string(span(args.front(), args[args.size() - 2]));
    return {};
}

// Parses one line into `out` (left empty for a blank or comment line); returns what is wrong, or "".
std::string parseLine(std::string_view line, std::optional<ScriptEvent>& out) {
    // The comment is cut first, wherever '#' stands, so no name can contain one. "120 down 640 360
    // # kick" leaves "120 down 640 360": frame 120, kind "down" and the arguments "640" and "360".
    const std::string_view content = trim(line.substr(0, line.find('#')));
    if (content.empty()) return {};
    const std::vector<std::string_view> w = words(content);
    const auto frame = wholeNumber<long>(w[0]);
    if (!frame || *frame < 0) return inQuotes(w[0]) + " is not a frame number (a whole number from 0)";
    if (w.size() < 2) return "frame " + std::string(w[0]) + " has no event; expected " + kKinds;

    ScriptEvent se;
    se.frame = *frame;
    InputEvent& e = se.event;
    const std::string_view kind = w[1];
    // The check for two words above keeps the subtraction from wrapping below zero. The arguments
    // may be an empty span, which each kind handles itself.
    const std::span<const std::string_view> args(w.data() + 2, w.size() - 2);
    std::string error;
    if (kind == "down" || kind == "move" || kind == "up") {
        e.kind = kind == "down" ? InputEvent::Kind::MouseDown
                 : kind == "up" ? InputEvent::Kind::MouseUp
                                : InputEvent::Kind::MouseMove;
        error = readPoint(kind, args, e.position);
    } else if (kind == "touch") {
        error = readTouch(args, e);
    } else if (kind == "key") {
        error = readKey(args, e);
    } else if (kind == "click") {
        if (args.empty()) return "'click' takes the name of an object";
        e.kind = InputEvent::Kind::Click;
        // Copied into a string, because the words are only views into the script's text and the
        // event outlives it.
        e.name = std::string(span(args.front(), args.back()));
    } else if (kind == "quit") {
        if (!args.empty()) return "'quit' takes nothing after it, got " + inQuotes(span(args.front(), args.back()));
        e.kind = InputEvent::Kind::Quit;
    } else {
        return "unknown event " + inQuotes(kind) + "; expected " + kKinds;
    }
    if (!error.empty()) return error;
    // Reached only without an error, so the caller never gets a half-filled event.
    out = std::move(se);
    return {};
}

std::string number(float v) {
    // Shortest text that reads back as the same float, so a recording replays bit for bit.
    return shortestText(v);
}

std::string point(const Vec2& p) { return number(p.x) + " " + number(p.y); }

// Accepts only names that parseLine gives back unchanged: '#' would start a comment, a newline
// would end the line, and blanks at either end would be trimmed away. Blanks inside are kept.
bool writableName(const std::string& name) {
    return !name.empty() && name.find_first_of("#\n") == std::string::npos && trim(name).size() == name.size();
}

} // namespace

std::variant<InputScript, ScriptError> InputScript::parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    TextLines lines(text);
    while (lines.next()) {
        std::optional<ScriptEvent> event;
        // An overlong line is reported before anything tries to parse it.
        std::string error = lines.tooLong();
        if (error.empty()) error = parseLine(lines.line(), event);
        if (!error.empty())
            return ScriptError{printable(fileName) + ":" + std::to_string(lines.number()) + ": " + error};
        if (event) script.events_.push_back(std::move(*event));
    }
    // The sort must be stable: events of one frame, such as a down and an up, have to keep their
    // written order. eventsAt relies on the sorting for its binary search.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

std::variant<InputScript, ScriptError> InputScript::load(const std::string& path) {
    const TextFileRead read = readTextFile(path, TextFileDef{.maxBytes = kMaxScriptBytes});
    if (!read.error.empty())
        return ScriptError{printable(path) + ": cannot read the input script (" + read.error + ")"};
    return parse(read.text, path);
}

std::vector<InputEvent> InputScript::eventsAt(long frame) const {
    // The comparison looks at the frame alone, so the probe's empty event plays no part. With
    // events on frames 3, 5, 5 and 9, asking for 5 gives the middle two and asking for 4 gives
    // none.
    const auto [first, last] =
        std::equal_range(events_.begin(), events_.end(), ScriptEvent{frame, {}},
                         [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    std::vector<InputEvent> out;
    for (auto it = first; it != last; ++it) out.push_back(it->event);
    return out;
}

std::optional<std::string> InputScript::formatLine(long frame, const InputEvent& e) {
    const std::string head = std::to_string(frame) + " ";
    switch (e.kind) {
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
        // The script's "down" and "up" have no place for a button number, so another button would
        // replay as button 0.
        if (e.id != 0) return std::nullopt;
        return head + (e.kind == InputEvent::Kind::MouseDown ? "down " : "up ") + point(e.position);
    case InputEvent::Kind::MouseMove: return head + "move " + point(e.position);
    case InputEvent::Kind::Touch: {
        const auto* phase =
            std::find_if(kPhases.begin(), kPhases.end(), [&](const PhaseName& p) { return p.phase == e.phase; });
        // readTouch refuses negative finger ids, so a line with one could not be played back.
        if (phase == kPhases.end() || e.id < 0) return std::nullopt;
        return head + "touch " + std::to_string(e.id) + " " + std::string(phase->name) + " " + point(e.position);
    }
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        if (!writableName(e.name)) return std::nullopt;
        return head + "key " + e.name + (e.kind == InputEvent::Kind::KeyDown ? " down" : " up");
    case InputEvent::Kind::Click:
        if (!writableName(e.name)) return std::nullopt;
        return head + "click " + e.name;
    case InputEvent::Kind::Quit: return head + "quit";
    }
    // Reached only by a kind that has no case above.
    return std::nullopt;
}

} // namespace kd
