/*
 * Checks parseOptions, which turns an argument list into either Options or a UsageError holding a
 * message and an exit code. Accepted lists go through parsedOk() and are compared field by field;
 * refused ones form a table in which each row names a fragment of its message. Help also travels
 * the error path, told apart by exit code 0 where the refused lists give 2. Parsing reads the file
 * given to --input, so a test of that option has to write it first.
 */
#include "app/Options.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace kd {
namespace {

// On a usage error this records a failure and returns default Options, so the test goes on and its
// later comparisons may fail as well. The first message is the one to read.
Options parsedOk(const std::vector<std::string>& args) {
    auto result = parseOptions(args);
    if (auto* error = std::get_if<UsageError>(&result)) ADD_FAILURE() << error->message;
    return std::holds_alternative<Options>(result) ? std::get<Options>(result) : Options{};
}

TEST(OptionsTest, DefaultsRunTheLoadingScreenInAWindow) {
    const Options o = parsedOk({});
    // For the optional fields, such as frames, seconds, screen and seed, EXPECT_FALSE means that
    // no value was given, not that the value is zero.
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seconds);
    EXPECT_FALSE(o.screen);
    EXPECT_FALSE(o.seed);
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    EXPECT_FLOAT_EQ(o.step, 1.0f / 60.0f);
    EXPECT_EQ(o.ads, AdsMode::NetOne);
}

TEST(OptionsTest, ReadsEveryValue) {
    // Frames and seconds are accepted together. The seed is the largest 32-bit value; one more is
    // refused in the table below.
    const Options o = parsedOk({"--headless", "--frames",     "300",        "--seconds", "2.5",
                                "--seed",     "4294967295",   "--screen",   "Demo",      "--window",
                                "1600x900",   "--fullscreen", "--offline",  "--clock",   "2026-12-23T10:00:00Z",
                                "--ads",      "off",          "--step",     "0.02",      "--data-dir",
                                "/tmp/d",     "--log",        "/tmp/l.txt", "--record",  "/tmp/r.txt"});
    EXPECT_TRUE(o.headless);
    // Comparing an optional with a plain value also checks that it is set, since an empty optional
    // equals no value.
    EXPECT_EQ(o.frames, 300);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.screen, "Demo");
    EXPECT_EQ(o.windowWidth, 1600);
    EXPECT_EQ(o.windowHeight, 900);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.offline);
    // 23 December is 356 days after 1 January 2026, which is 1767225600: adding 356 * 86400 and
    // ten hours (36000) gives 1798020000.
    EXPECT_EQ(o.clockUtcSeconds, 1798020000);
    EXPECT_EQ(o.ads, AdsMode::Off);
    EXPECT_FLOAT_EQ(o.step, 0.02f);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.logPath, "/tmp/l.txt");
    EXPECT_EQ(o.recordPath, "/tmp/r.txt");
}

// Each occurrence takes exactly one FRAME:FILE; a greedy option would swallow what follows it.
TEST(OptionsTest, ReadsTheBotAndItsMatches) {
    // The strength may be left out, and the bot then plays strong, in single mode, for one match.
    // Teams and CPU level stay unset instead of taking a default number.
    const Options plain = parsedOk({"--autoplay"});
    ASSERT_TRUE(plain.autoplay);
    EXPECT_EQ(plain.autoplay->strength, BotStrength::Strong);
    EXPECT_EQ(plain.autoplay->mode, AutoplayMode::Single);
    EXPECT_EQ(plain.autoplay->matches, 1);
    EXPECT_FALSE(plain.autoplay->team1);

    EXPECT_FALSE(plain.autoplay->cpuLevel);

    // Here the word after --autoplay is taken as its strength. --headless has to be in the list
    // because --audio-out is refused without it, and the upper-case extension shows that the check
    // for .wav ignores case.
    const Options o = parsedOk({"--autoplay", "casual", "--matches", "40", "--autoplay-mode", "all", "--teams", "4:9",
                                "--cpu-level", "2", "--headless", "--audio-out", "run.WAV", "--frame-times", "t.txt"});
    ASSERT_TRUE(o.autoplay);
    EXPECT_EQ(o.autoplay->strength, BotStrength::Casual);
    EXPECT_EQ(o.autoplay->mode, AutoplayMode::All);
    EXPECT_EQ(o.autoplay->matches, 40);
    EXPECT_EQ(o.autoplay->team1, 4);
    EXPECT_EQ(o.autoplay->team2, 9);
    EXPECT_EQ(o.autoplay->cpuLevel, 2);
    EXPECT_EQ(o.audioOutPath, "run.WAV");
    EXPECT_EQ(o.frameTimesPath, "t.txt");
    EXPECT_FALSE(parsedOk({}).autoplay);
}

// Both lists keep the order of the command line and are not sorted by frame: 60 stays ahead of 0.
// Mixing the two options, with --headless last, shows that each takes one value and leaves the
// next argument alone.
TEST(OptionsTest, ScreenshotsAndDumpsRepeat) {
    const Options o = parsedOk({"--screenshot", "60:a.png", "--dump", "5:d.json", "--screenshot", "0:b.BMP", "--dump",
                                "7:e.json", "--headless"});
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 60);
    EXPECT_EQ(o.screenshots[0].path, "a.png");
    EXPECT_EQ(o.screenshots[1].frame, 0);
    EXPECT_EQ(o.screenshots[1].path, "b.BMP");
    ASSERT_EQ(o.dumps.size(), 2u);
    EXPECT_EQ(o.dumps[1].frame, 7);
    EXPECT_EQ(o.dumps[1].path, "e.json");
    EXPECT_TRUE(o.headless);
}

TEST(OptionsTest, ALaterValueWins) {
    const Options o = parsedOk({"--frames", "10", "--seed", "3", "--frames", "20"});
    EXPECT_EQ(o.frames, 20);
    EXPECT_EQ(o.seed, 3u);
}

// Only the first colon separates the frame from the file: "3:/tmp/run:1/d.json" splits into 3 and
// "/tmp/run:1/d.json".
TEST(OptionsTest, FilePathMayHoldAColon) {
    const Options o = parsedOk({"--dump", "3:/tmp/run:1/d.json"});
    ASSERT_EQ(o.dumps.size(), 1u);
    EXPECT_EQ(o.dumps[0].path, "/tmp/run:1/d.json");
}

TEST(OptionsTest, ReadsTheInputScript) {
    test::TempDir dir;
    test::writeBytes(dir.file("s.txt"), "0 down 1 2\n3 quit\n");
    const Options o = parsedOk({"--input", dir.file("s.txt")});
    EXPECT_EQ(o.script.events().size(), 2u);
}

// Help stops the run as an error does, so it comes back as a UsageError, but with exit code 0 so
// that a calling shell sees success.
TEST(OptionsTest, HelpIsNotAnError) {
    auto result = parseOptions({"--help"});
    ASSERT_TRUE(std::holds_alternative<UsageError>(result));
    EXPECT_EQ(std::get<UsageError>(result).exitCode, 0);
    EXPECT_NE(std::get<UsageError>(result).message.find("--screenshot"), std::string::npos);
}

// Arguments that must be refused and a part of the message expected. Most fragments include the
// option with its quoted value, so a message that blames the wrong argument fails the row.
struct BadOptions {
    std::vector<std::string> args;
    const char* fragment;
};

void PrintTo(const BadOptions& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << ' ';
}

class BadOptionsTest : public ::testing::TestWithParam<BadOptions> {};

TEST_P(BadOptionsTest, IsOneLineNamingTheProblem) {
    auto result = parseOptions(GetParam().args);
    // Must be an ASSERT, because std::get throws when the variant holds Options instead.
    ASSERT_TRUE(std::holds_alternative<UsageError>(result));
    const UsageError& error = std::get<UsageError>(result);
    EXPECT_EQ(error.exitCode, 2);
    EXPECT_NE(error.message.find(GetParam().fragment), std::string::npos) << error.message;
    EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
    // A value is quoted in part, so a huge one does not bury the message.
    EXPECT_LT(error.message.size(), 400u) << error.message;
}

// Some rows sit right at a limit. Seed 4294967296 is one past 32 bits. Steps 1e-50 and 1e-40 are
// positive as doubles, but as floats the first becomes zero and the second falls below the
// smallest normal value. Frames count from 0, so --frames 300 ends with frame 299 and a screenshot
// at 300 would never be taken. Other rows cover options that depend on each other, and files that
// clash: "t.txt" and "./t.txt" count as the same file although the strings differ.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptionsTest,
    ::testing::Values(
        BadOptions{{"--bogus"}, "--bogus"}, BadOptions{{"stray"}, "stray"}, BadOptions{{"--frames"}, "--frames"},
        BadOptions{{"--frames", "abc"}, "--frames 'abc'"}, BadOptions{{"--frames", "0"}, "--frames '0'"},
        BadOptions{{"--frames", "-5"}, "--frames '-5'"}, BadOptions{{"--seconds", "0"}, "--seconds '0'"},
        BadOptions{{"--seconds", "inf"}, "--seconds 'inf'"}, BadOptions{{"--seed", "-1"}, "--seed '-1'"},
        BadOptions{{"--seed", "4294967296"}, "--seed '4294967296'"}, BadOptions{{"--step", "0"}, "--step '0'"},
        BadOptions{{"--step", "0.5"}, "--step '0.5'"}, BadOptions{{"--step", "1e-50"}, "--step '1e-50'"},
        BadOptions{{"--step", "1e-40"}, "--step '1e-40'"},
        BadOptions{{"--frames", std::string(300, '9')}, "--frames '999"},
        BadOptions{{"--window", "1600"}, "--window '1600'"}, BadOptions{{"--window", "0x900"}, "--window '0x900'"},
        BadOptions{{"--clock", "yesterday"}, "--clock 'yesterday'"},
        BadOptions{{"--clock", "2026-02-30T10:00:00Z"}, "--clock '2026-02-30T10:00:00Z'"},
        BadOptions{{"--ads", "net-three"}, "--ads 'net-three'"},
        BadOptions{{"--screenshot", "60"}, "--screenshot '60'"},
        BadOptions{{"--screenshot", "x:shot.png"}, "--screenshot 'x:shot.png'"},
        BadOptions{{"--screenshot", "60:"}, "no file after the frame"},
        BadOptions{{"--screenshot", "60:shot.jpg"}, ".png or .bmp"},
        BadOptions{{"--dump", "-1:d.json"}, "--dump '-1:d.json'"},
        BadOptions{{"--frames", "300", "--screenshot", "300:a.png"}, "never runs with --frames 300"},
        BadOptions{{"--frames", "10", "--dump", "12:d.json"}, "never runs"},
        BadOptions{{"--data-dir", ""}, "--data-dir"},
        BadOptions{{"--input", "/nonexistent/kd/s.txt"}, "/nonexistent/kd/s.txt: cannot read"},
        BadOptions{{"--input", "same.txt", "--record", "same.txt"}, "would overwrite"},
        BadOptions{{"--autoplay", "expert"}, "--autoplay 'expert'"}, BadOptions{{"--matches", "3"}, "needs --autoplay"},
        BadOptions{{"--teams", "1:2"}, "needs --autoplay"},
        BadOptions{{"--autoplay", "--matches", "0"}, "--matches '0'"},
        BadOptions{{"--autoplay", "--autoplay-mode", "cup"}, "--autoplay-mode 'cup'"},
        BadOptions{{"--autoplay", "--teams", "3"}, "--teams '3'"},
        BadOptions{{"--autoplay", "--teams", "3:3"}, "different teams"},
        BadOptions{{"--autoplay", "--teams", "3:32"}, "from 0 to 31"},
        BadOptions{{"--cpu-level", "1"}, "needs --autoplay"},
        BadOptions{{"--autoplay", "--cpu-level", "3"}, "--cpu-level '3'"},
        BadOptions{{"--autoplay", "--cpu-level", "pro"}, "--cpu-level 'pro'"},
        BadOptions{{"--audio-out", "run.wav"}, "needs --headless"},
        BadOptions{{"--headless", "--audio-out", "run.mp3"}, ".wav"},
        BadOptions{{"--headless", "--audio-out", "x.wav", "--log", "x.wav"}, "name the same file"},
        BadOptions{{"--frame-times", ""}, "--frame-times: the path is empty"},
        BadOptions{{"--frame-times", "t.txt", "--record", "./t.txt"}, "name the same file"}));

} // namespace
} // namespace kd
