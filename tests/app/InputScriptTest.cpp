/*
 * Checks the input script text format in both directions: InputScript::parse and load turn text
 * into frame-stamped events or a ScriptError, and formatLine turns an event back into a line.
 * Valid text goes through the parsed() helper, while the tests of rejected input look inside the
 * returned variant themselves. Two tables drive the line grammar, one row per line, and the tests
 * after them cover what a single row cannot show: order across frames, file errors, odd bytes and
 * a full write-and-read round trip.
 */
#include "app/InputScript.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kd {
namespace {

using Kind = InputEvent::Kind;

// A parse error is recorded as a test failure and an empty script comes back, so the calling test
// keeps running. Callers therefore assert the number of events before they index into them.
InputScript parsed(const std::string& text) {
    auto result = InputScript::parse(text, "s.txt");
    if (auto* error = std::get_if<ScriptError>(&result)) ADD_FAILURE() << error->message;
    return std::holds_alternative<InputScript>(result) ? std::get<InputScript>(result) : InputScript{};
}

// One valid line and the event it must become. The phase is compared only for touches, so rows of
// other kinds carry Began merely to fill the field.
struct GoodLine {
    const char* line;
    long frame;
    Kind kind;
    Vec2 position;
    int id;
    TouchPhase phase;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodLine. It makes a failing case show its script line instead of the raw bytes of the struct.
void PrintTo(const GoodLine& c, std::ostream* os) { *os << c.line; }

class ScriptLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(ScriptLineTest, ParsesIntoTheEvent) {
    const GoodLine& c = GetParam();
    const InputScript script = parsed(c.line);
    // This has to be an ASSERT: front() on an empty vector is undefined, and parsed() returns an
    // empty script after an error.
    ASSERT_EQ(script.events().size(), 1u) << c.line;
    const ScriptEvent& se = script.events().front();
    EXPECT_EQ(se.frame, c.frame);
    EXPECT_EQ(se.event.kind, c.kind);
    EXPECT_EQ(se.event.position, c.position);
    EXPECT_EQ(se.event.id, c.id);
    if (c.kind == Kind::Touch) {
        EXPECT_EQ(se.event.phase, c.phase);
    }
    EXPECT_EQ(se.event.name, c.name);
}

// Expected position for events whose line has no coordinates: key, click and quit must leave it at
// zero.
const Vec2 kOrigin{0.0f, 0.0f};

// Beyond one row or more per event kind, the rows fix the rules of splitting. Names may hold
// spaces, so in "key left shift up" the last word is the state and everything before it is the
// name. Tabs and runs of spaces separate words, a trailing comment is dropped together with the
// space before it ("Back", not "Back "), and a carriage return at the end is ignored, so files
// with Windows line ends parse too.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ScriptLineTest,
    ::testing::Values(
        GoodLine{"0 down 640 360", 0, Kind::MouseDown, {640, 360}, 0, TouchPhase::Began, ""},
        GoodLine{"3 move 1.5 -2.25", 3, Kind::MouseMove, {1.5f, -2.25f}, 0, TouchPhase::Began, ""},
        GoodLine{"7 up 0 720", 7, Kind::MouseUp, {0, 720}, 0, TouchPhase::Began, ""},
        GoodLine{"2 touch 1 began 10 20", 2, Kind::Touch, {10, 20}, 1, TouchPhase::Began, ""},
        GoodLine{"2 touch 0 moved 10.5 20", 2, Kind::Touch, {10.5f, 20}, 0, TouchPhase::Moved, ""},
        GoodLine{"2 touch 3 ended 1 2", 2, Kind::Touch, {1, 2}, 3, TouchPhase::Ended, ""},
        GoodLine{"4 key escape down", 4, Kind::KeyDown, kOrigin, 0, TouchPhase::Began, "escape"},
        GoodLine{"4 key left shift up", 4, Kind::KeyUp, kOrigin, 0, TouchPhase::Began, "left shift"},
        GoodLine{"5 click Play Button", 5, Kind::Click, kOrigin, 0, TouchPhase::Began, "Play Button"},
        GoodLine{"9 quit", 9, Kind::Quit, kOrigin, 0, TouchPhase::Began, ""},
        GoodLine{
            "  10   down\t1 2   # pressed on the kick-off spot", 10, Kind::MouseDown, {1, 2}, 0, TouchPhase::Began, ""},
        GoodLine{"11 click Back # comment after a name", 11, Kind::Click, kOrigin, 0, TouchPhase::Began, "Back"},
        GoodLine{"12 up 3 4\r", 12, Kind::MouseUp, {3, 4}, 0, TouchPhase::Began, ""}));

TEST(InputScriptTest, SkipsBlankAndCommentLines) {
    const InputScript script = parsed("# a recorded match\n\n   \n\t# indented comment\n1 quit\n\n");
    ASSERT_EQ(script.events().size(), 1u);
    EXPECT_EQ(script.events().front().event.kind, Kind::Quit);
}

// The text is deliberately out of frame order. Frame 1 collects the second and fourth lines as
// down then move, and frame 5 the first and third as up then move. Frames without events, before
// or between the others, give an empty list.
TEST(InputScriptTest, AppliesByFrameKeepingLineOrderWithinAFrame) {
    const InputScript script = parsed("5 up 3 3\n1 down 1 1\n5 move 2 2\n1 move 0 0\n");
    const auto atOne = script.eventsAt(1);
    ASSERT_EQ(atOne.size(), 2u);
    EXPECT_EQ(atOne[0].kind, Kind::MouseDown);
    EXPECT_EQ(atOne[1].kind, Kind::MouseMove);
    const auto atFive = script.eventsAt(5);
    ASSERT_EQ(atFive.size(), 2u);
    EXPECT_EQ(atFive[0].kind, Kind::MouseUp);
    EXPECT_EQ(atFive[1].kind, Kind::MouseMove);
    EXPECT_TRUE(script.eventsAt(0).empty());
    EXPECT_TRUE(script.eventsAt(3).empty());
}

// The fragment is only a part of the expected message, so the wording around it can change without
// touching the table.
struct BadLine {
    const char* line;
    const char* fragment;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.line; }

class BadScriptLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLineTest, NamesFileLineAndProblem) {
    const BadLine& c = GetParam();
    // Two good lines first, so the reported line number has to be counted, not assumed.
    auto result = InputScript::parse(std::string("# header\n0 move 1 1\n") + c.line + "\n9 quit\n", "s.txt");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(result)) << c.line;
    const std::string& message = std::get<ScriptError>(result).message;
    // rfind with position 0 is a prefix test. The bad line is the third, which shows that the
    // comment line counts towards the number although it yields no event.
    EXPECT_EQ(message.rfind("s.txt:3: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// Event words are case-sensitive, so "Down" is unknown. Coordinates must be finite floats: "nan"
// is refused, and so is "1e40", which exceeds the float maximum of about 3.4e38. Extra words are
// errors just as missing ones are, and "click # no name" fails because the comment is removed
// before the name is looked for.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScriptLineTest,
    ::testing::Values(
        BadLine{"x down 1 2", "'x' is not a frame number"}, BadLine{"-1 down 1 2", "'-1' is not a frame number"},
        BadLine{"1.5 down 1 2", "'1.5' is not a frame number"}, BadLine{"5", "has no event"},
        BadLine{"5 jump 1 2", "unknown event 'jump'"}, BadLine{"5 Down 1 2", "unknown event 'Down'"},
        BadLine{"5 down 1", "'down' takes X Y"}, BadLine{"5 down 1 2 3", "'down' takes X Y"},
        BadLine{"5 move a 2", "'a' is not a number"}, BadLine{"5 up 1 nan", "'nan' is not a number"},
        BadLine{"5 up 1e40 1", "'1e40' is not a number"}, BadLine{"5 touch 0 began 1", "'touch' takes ID PHASE X Y"},
        BadLine{"5 touch -1 began 1 2", "'-1' is not a finger id"},
        BadLine{"5 touch 0 pressed 1 2", "unknown touch phase 'pressed'"},
        BadLine{"5 touch 0 began 1 y", "'y' is not a number"}, BadLine{"5 key escape", "'key' takes NAME down|up"},
        BadLine{"5 key escape pressed", "ends in down or up"}, BadLine{"5 click", "'click' takes the name"},
        BadLine{"5 click # no name", "'click' takes the name"}, BadLine{"5 quit now", "'quit' takes nothing"}));

TEST(InputScriptTest, UnreadableFileIsNamed) {
    auto result = InputScript::load("/nonexistent/kickdisc/script.txt");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(result));
    // The prefix has the path but no line number, as no line was ever read.
    EXPECT_EQ(std::get<ScriptError>(result).message.rfind("/nonexistent/kickdisc/script.txt: ", 0), 0u);
}

// Paths that open but cannot really be read as a script: each is an error, never an empty script.
TEST(InputScriptTest, ReadErrorsAndEndlessFilesAreErrors) {
    test::TempDir dir;
    // On Linux a directory can be opened for reading and fails only at the read. The start of
    // /proc/self/mem is normally unmapped, so its read fails too, and the reason is left open
    // here. /dev/zero never ends, so only the size limit stops the load.
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {dir.path().string(), "cannot read the input script (Is a directory)"},
        {"/proc/self/mem", "cannot read the input script ("},
        {"/dev/zero", "cannot read the input script (it is larger than 32 MiB)"},
    };
    for (const auto& c : cases) {
        auto result = InputScript::load(c.path);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(result)) << c.path;
        const std::string& message = std::get<ScriptError>(result).message;
        EXPECT_EQ(message.rfind(c.path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
}

// A message quotes what it found in a form that stays one short line, whatever bytes the line held.
TEST(InputScriptTest, MessagesAboutALineAreOneReadableLine) {
    // The first case passes a length because a string built from the bare literal would stop at
    // the embedded zero byte. The 4000 letters stay under the 4096-byte line limit and so reach
    // the check of the event word, while the five million do not. The last case puts two-byte
    // UTF-8 characters after 100 digits, in a word too long to quote whole.
    const struct {
        std::string line;
        const char* fragment;
    } cases[] = {
        {std::string("5 jump\0 1 2", 12), "s.txt:2: unknown event 'jump\\x00'"},
        {"5 " + std::string(4000, 'y'), "s.txt:2: unknown event 'yyyy"},
        {"5 click " + std::string(5'000'000, 'z'), "s.txt:2: the line is longer than 4096 bytes"},
        {"5 \x1b[31mjump", "unknown event '\\x1b[31mjump'"},
        {std::string(100, '7') + "\xc3\xa9\xc3\xa9 move 1 1", "is not a frame number"},
    };
    for (const auto& c : cases) {
        auto result = InputScript::parse("0 move 1 1\n" + c.line + "\n", "s.txt");
        ASSERT_TRUE(std::holds_alternative<ScriptError>(result)) << c.fragment;
        const std::string& message = std::get<ScriptError>(result).message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        EXPECT_LT(message.size(), 200u) << message.substr(0, 300);
        // The cast matters where plain char is signed: bytes from 0x80 up would be negative there
        // and count as control characters.
        for (const char ch : message) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << message.substr(0, 300);
    }
}

// Stricter than ==, which treats 0.0 and -0.0 as equal.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A recording must replay the very same floats, or a replayed match drifts from the recorded one.
TEST(InputScriptTest, FormattedLinesReadBackToTheSameEvents) {
    // 0.1f and 1/3 have no exact short decimal form, and the second event pairs a tiny value with
    // one near the lowest float, so a formatter that rounds or drops exponents fails here.
    // Canceled and Stationary are phases the table of good lines leaves out.
    const std::vector<InputEvent> events{
        {Kind::MouseDown, {0.1f, 719.999f}, 0, TouchPhase::Began, ""},
        {Kind::MouseMove, {1.0e-7f, -3.4028e38f}, 0, TouchPhase::Began, ""},
        {Kind::MouseUp, {1279.5f, 1.0f / 3.0f}, 0, TouchPhase::Began, ""},
        {Kind::Touch, {640.25f, 360.125f}, 2, TouchPhase::Moved, ""},
        {Kind::Touch, {5, 6}, 0, TouchPhase::Canceled, ""},
        {Kind::Touch, {5, 6}, 1, TouchPhase::Stationary, ""},
        {Kind::KeyDown, {}, 0, TouchPhase::Began, "left shift"},
        {Kind::KeyUp, {}, 0, TouchPhase::Began, "escape"},
        {Kind::Click, {}, 0, TouchPhase::Began, "Play Button"},
        {Kind::Quit, {}, 0, TouchPhase::Began, ""},
    };
    // All events share frame 42, so line order alone decides their order, and the comparison by
    // index below relies on it.
    std::string text;
    for (const InputEvent& e : events) {
        const auto line = InputScript::formatLine(42, e);
        ASSERT_TRUE(line.has_value());
        text += *line + "\n";
    }
    const InputScript script = parsed(text);
    ASSERT_EQ(script.events().size(), events.size()) << text;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& got = script.events()[i].event;
        EXPECT_EQ(script.events()[i].frame, 42);
        EXPECT_EQ(got.kind, events[i].kind) << i;
        EXPECT_TRUE(sameBits(got.position.x, events[i].position.x) && sameBits(got.position.y, events[i].position.y))
            << text;
        EXPECT_EQ(got.id, events[i].id) << i;
        if (got.kind == Kind::Touch) {
            EXPECT_EQ(got.phase, events[i].phase) << i;
        }
        EXPECT_EQ(got.name, events[i].name) << i;
    }
}

// Each of these would read back as something else or not at all. A mouse line has no place for an
// id, so 1 or 2 would return as 0; "#" would start a comment; and an empty name would leave a key
// line without its NAME.
TEST(InputScriptTest, EventsAScriptCannotHoldAreNotFormatted) {
    EXPECT_FALSE(InputScript::formatLine(0, {Kind::MouseDown, {1, 1}, 1, TouchPhase::Began, ""}));
    EXPECT_FALSE(InputScript::formatLine(0, {Kind::MouseUp, {1, 1}, 2, TouchPhase::Began, ""}));
    EXPECT_FALSE(InputScript::formatLine(0, {Kind::KeyDown, {}, 0, TouchPhase::Began, "#"}));
    EXPECT_FALSE(InputScript::formatLine(0, {Kind::KeyDown, {}, 0, TouchPhase::Began, ""}));
}

} // namespace
} // namespace kd
