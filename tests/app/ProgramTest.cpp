/*
 * Tests the kickdisc program from its command line to the files it leaves behind. Tests on
 * ProgramRunTest and BadCommandLineTest start it through test::runKickdisc and judge it by exit
 * code, captured output and the files in a scratch folder; the last group calls Program::parse and
 * Program::run in process to reach the engine itself. Small helpers turn those files into
 * comparable values: lines of text, JSON dumps, PNG sizes and the store's columns. Each test owns
 * its scratch folder, so within one test the order matters: inputs are written first, then the
 * program runs, then its outputs are read.
 */
#include "app/Program.h"

#include "AppTestSupport.h"
#include "engine/Engine.h"
#include "platform/SqlitePreferences.h"
#include "screens/Screens.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

namespace kd {
namespace {

namespace fs = std::filesystem;
using test::RunOutput;
using test::TempDir;

// A closing newline adds no empty entry, since getline finds nothing after it: "a\nb\n" gives two
// lines, and empty text gives none. The checks below that count lines rely on this.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Lines a healthy run never writes; the smoke run in scripts/test fails on the same ones.
std::vector<std::string> troubleLines(const std::string& log) {
    // The search runs on a lower-cased copy, so "Warning" and "ERROR" are caught too, while the
    // line is kept as written for the failure message.
    std::vector<std::string> found;
    for (const std::string& line : lines(log)) {
        std::string lower = line;
        // Taking unsigned char matters: std::tolower is undefined for negative values, which a
        // plain char holding a non-ASCII byte can be.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("warning") != std::string::npos || lower.find("error") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

// The columns of the store's table as SQLite reports them: name, type, not-null, primary-key position.
std::string prefsColumns(const std::string& path) {
    // A failed open or prepare leaves the result empty, so the caller's comparison with the
    // expected columns fails rather than this helper.
    sqlite3* db = nullptr;
    std::string out;
    // Read-only without the create flag, so looking at a missing store cannot bring one into
    // being.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) == SQLITE_OK) {
            // table_info rows hold position, name, type, not-null, default and primary-key
            // position; indexes 1, 2, 3 and 5 skip the position and the default.
            while (sqlite3_step(stmt) == SQLITE_ROW)
                out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))) + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)) + " " +
                       std::to_string(sqlite3_column_int(stmt, 3)) + " " + std::to_string(sqlite3_column_int(stmt, 5)) +
                       "\n";
            // The statement has to go before the connection, because sqlite3_close refuses with
            // SQLITE_BUSY while a statement is still open.
            sqlite3_finalize(stmt);
        }
    }
    // Outside the if because a failed open usually still hands back a handle that must be
    // released; closing a null one does nothing.
    sqlite3_close(db);
    return out;
}

// Shifts in one byte at a time, highest first: bytes 00 00 05 00 give 0, 0, 5, then 5 * 256 + 0 =
// 1280. The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
// higher bits, and at() throws if the text is too short.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// Malformed or empty text makes parse throw, which GoogleTest reports as a failure of the calling
// test.
nlohmann::json readJson(const std::string& path) { return nlohmann::json::parse(test::readBytes(path)); }

// GoogleTest builds a new fixture for each test, so no file or store carries over from one test to
// the next. Several runs inside one test do share the folder and need different file names.
class ProgramRunTest : public ::testing::Test {
protected:
    RunOutput run(const std::vector<std::string>& args) { return test::runKickdisc(args, scratch); }
    std::string file(const std::string& name) const { return scratch.file(name); }

    TempDir scratch;
};

TEST_F(ProgramRunTest, HeadlessRunWritesScreenshotsAndTheStore) {
    // Neither level of this path is made by the test, so the run has to create the parent as well.
    const std::string data = file("nested/data");
    const RunOutput r = run({"--headless", "--frames", "120", "--screenshot", "60:" + file("shot.png"), "--screenshot",
                             "61:" + file("shot.bmp"), "--data-dir", data, "--log", file("run.log")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::string png = test::readBytes(file("shot.png"));
    // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. Asserting
    // the size first keeps the reads at offsets 16 and 20, the width and height, inside the data.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bigEndian32(png, 16), 1280u);
    EXPECT_EQ(bigEndian32(png, 20), 720u);
    EXPECT_EQ(test::readBytes(file("shot.bmp")).substr(0, 2), "BM");

    const std::string store = SqlitePreferences::pathIn(data);
    ASSERT_TRUE(fs::exists(store));
    // Reads as: key is TEXT, may be null by declaration and is the first primary-key column; value
    // is INTEGER, not null and no part of the key.
    EXPECT_EQ(prefsColumns(store), "key TEXT 0 1\nvalue INTEGER 1 0\n");
    struct stat info {};
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    // The mask drops the file-type bits that st_mode also carries; 0700 leaves the folder to its
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const std::string log = test::readBytes(file("run.log"));
    EXPECT_NE(log.find("kickdisc: ran 120 frames, "), std::string::npos) << log;
    EXPECT_NE(log.find("assets: start-up art took "), std::string::npos) << log;
    // Comparing with an empty vector, rather than asking empty(), makes a failure print the
    // offending lines.
    EXPECT_EQ(troubleLines(log), std::vector<std::string>{});
}

TEST_F(ProgramRunTest, DumpHasTheDocumentedShape) {
    // Frames count from 0, so 31 frames are the fewest that reach frame 30.
    const RunOutput r =
        run({"--headless", "--frames", "31", "--dump", "30:" + file("d.json"), "--data-dir", file("d")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json dump = readJson(file("d.json"));
    ASSERT_TRUE(dump.is_object());
    // The exact size means an added key fails here as surely as a missing one; the at() calls
    // below throw for a missing key.
    EXPECT_EQ(dump.size(), 3u);
    EXPECT_TRUE(dump.at("screen").is_string());
    EXPECT_EQ(dump.at("frame"), 30);
    const nlohmann::json& objects = dump.at("objects");
    ASSERT_TRUE(objects.is_array());
    ASSERT_FALSE(objects.empty());
    bool anyComponents = false;
    for (const nlohmann::json& o : objects) {
        SCOPED_TRACE(o.dump());
        EXPECT_EQ(o.size(), 6u);
        EXPECT_TRUE(o.at("name").is_string());
        EXPECT_TRUE(o.at("tag").is_string());
        EXPECT_TRUE(o.at("active").is_boolean());
        ASSERT_TRUE(o.at("world").is_array());
        EXPECT_EQ(o.at("world").size(), 3u);
        for (const auto& v : o.at("world")) EXPECT_TRUE(v.is_number());
        const nlohmann::json& screen = o.at("screen");
        // Null is a legal answer for an object without a screen position, and flickEverything has
        // to skip such objects before reading coordinates.
        EXPECT_TRUE(screen.is_null() ||
                    (screen.is_array() && screen.size() == 2 && screen[0].is_number() && screen[1].is_number()));
        ASSERT_TRUE(o.at("components").is_array());
        for (const auto& c : o.at("components")) {
            ASSERT_TRUE(c.is_string());
            // Component names must come without a namespace, which is what lets flickEverything
            // look for plain "Rigidbody".
            EXPECT_EQ(c.get<std::string>().find("::"), std::string::npos);
        }
        // The loop over components passes trivially when the list is empty, so at least one object
        // must have some.
        anyComponents = anyComponents || !o.at("components").empty();
    }
    EXPECT_TRUE(anyComponents);
}

// A slingshot pull on every body the screen shows (wherever the layout puts them), then a touch and a key:
// input that changes the match, so that a replay that drifts has something to drift from.
std::string flickEverything(const nlohmann::json& dump) {
    std::string script = "# pull back from every body on the screen\n";
    // Each body takes a slot of 12 frames. With the first at (640, 360), the pointer goes down on
    // frame 5, moves to (609.5, 340) on 6 and (544.75, 310) on 8, and lifts on 9; the next body
    // starts on 17. The replay test runs 200 frames, so at most fifteen bodies fit: the final
    // key-up then falls on 5 + 180 + 7 = 192, while a sixteenth would push it to 204.
    long frame = 5;
    for (const nlohmann::json& o : dump.at("objects")) {
        const auto& components = o.at("components");
        const auto& at = o.at("screen");
        // The null test has to come before the coordinates are read below, because get<float>() on
        // a null value throws.
        if (std::find(components.begin(), components.end(), "Rigidbody") == components.end() || at.is_null()) continue;
        const float x = at[0].get<float>(), y = at[1].get<float>();
        // Bodies outside the 1280 by 720 picture are skipped and use up no frames.
        if (x < 0 || x > 1280 || y < 0 || y > 720) continue;
        auto line = [&](long f, const std::string& text) { script += std::to_string(f) + " " + text + "\n"; };
        line(frame, "down " + std::to_string(x) + " " + std::to_string(y));
        line(frame + 1, "move " + std::to_string(x - 30.5f) + " " + std::to_string(y - 20));
        line(frame + 3, "move " + std::to_string(x - 95.25f) + " " + std::to_string(y - 50));
        line(frame + 4, "up " + std::to_string(x - 95.25f) + " " + std::to_string(y - 50));
        frame += 12;
    }
    script += std::to_string(frame) + " touch 0 began 900 500\n";
    // The half pixel is deliberate input for the replay test, which looks for 880.5 unchanged in
    // the recording.
    script += std::to_string(frame + 1) + " touch 0 moved 880.5 480\n";
    script += std::to_string(frame + 3) + " touch 0 ended 870 470\n";
    script += std::to_string(frame + 5) + " key space down\n";
    script += std::to_string(frame + 7) + " key space up\n";
    return script;
}

TEST_F(ProgramRunTest, RecordingReplaysToTheSameState) {
    // Every run shares this screen and seed, so the input is the only intended difference between
    // them. Each also gets a data folder of its own, d0 to d3, so that none starts from a store
    // another has written.
    const std::vector<std::string> common{"--headless", "--screen", screens::kDemo, "--seed", "7"};
    auto runWith = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = common;
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    };
    // A single frame is enough to learn where the layout puts the bodies; the script is built from
    // that dump.
    RunOutput r = runWith({"--frames", "1", "--dump", "0:" + file("start.json"), "--data-dir", file("d0")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string script = flickEverything(readJson(file("start.json")));
    test::writeBytes(file("play.txt"), script);
    const std::string lastFrame = "199:";

    // The same 200 frames without input give the baseline that the played run must differ from.
    r = runWith({"--frames", "200", "--dump", lastFrame + file("idle.json"), "--data-dir", file("d1")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runWith({"--frames", "200", "--input", file("play.txt"), "--record", file("rec.txt"), "--dump",
                 lastFrame + file("played.json"), "--data-dir", file("d2")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The recording, not the handwritten script, is the input here, and it is recorded again so
    // that both the final state and the recording can be compared.
    r = runWith({"--frames", "200", "--input", file("rec.txt"), "--record", file("rec2.txt"), "--dump",
                 lastFrame + file("replayed.json"), "--data-dir", file("d3")});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Must hold before the comparisons below mean anything: if input had no effect, played and
    // replayed would match even with every event lost.
    ASSERT_NE(readJson(file("played.json")), readJson(file("idle.json")))
        << "the input moved nothing, so this test cannot tell a faithful replay from one that drops input:\n"
        << script;
    const std::string recording = test::readBytes(file("rec.txt"));
    EXPECT_NE(recording.find(" touch 0 moved 880.5 480\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find(" key space up\n"), std::string::npos) << recording;
    // Compared byte for byte with the first recording. The script itself could not serve, as it
    // opens with a comment line and has its own number formatting.
    EXPECT_EQ(test::readBytes(file("rec2.txt")), recording);
    EXPECT_EQ(readJson(file("replayed.json")), readJson(file("played.json")));
}

TEST_F(ProgramRunTest, QuitLineEndsAHeadlessRunWithoutLimits) {
    // With neither --frames nor --seconds, a quit that was ignored would let the run go on to the
    // safety cap; the count of six frames tells the two apart.
    test::writeBytes(file("quit.txt"), "5 quit\n");
    const RunOutput r = run({"--headless", "--input", file("quit.txt"), "--data-dir", file("d")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Frames count from 0, so a quit on frame 5 ends the run after six frames.
    EXPECT_NE(r.out.find("kickdisc: ran 6 frames"), std::string::npos) << r.out;
}

// One line a frame, in order and never going back in time, and the figures a tester reads in the log.
TEST_F(ProgramRunTest, FrameTimesHaveALineForEveryFrameShown) {
    const RunOutput r =
        run({"--headless", "--frames", "30", "--frame-times", file("times.txt"), "--data-dir", file("d")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> rows = lines(test::readBytes(file("times.txt")));
    // One heading and 30 rows. It is an assertion because the loop indexes up to rows[30].
    ASSERT_EQ(rows.size(), 31u);
    // rfind with position 0 can only match at the start, so this is a "starts with" test.
    EXPECT_EQ(rows[0].rfind("# frame", 0), 0u) << rows[0];
    double before = 0.0;
    for (long frame = 0; frame < 30; ++frame) {
        std::istringstream row(rows[static_cast<std::size_t>(frame) + 1]);
        // If a row runs out of fields the extraction leaves the remaining variables alone, so a
        // missing time stays at -1 and fails the check against the previous row.
        long number = -1;
        double sinceStart = -1.0, sinceLast = -1.0;
        row >> number >> sinceStart >> sinceLast;
        EXPECT_EQ(number, frame);
        EXPECT_GE(sinceStart, before) << "frame " << frame;
        // The two columns must agree: times of 16.7 and then 33.4 call for a last column near
        // 16.7. The tolerance allows for rounding in the text. On the first row, before is 0, so
        // both times must match.
        EXPECT_NEAR(sinceStart - before, sinceLast, 0.01) << "frame " << frame;
        before = sinceStart;
    }
    // No --log is given, so these figures are looked for on standard output instead of in a log
    // file.
    EXPECT_NE(r.out.find("kickdisc: 30 frames shown, the first after "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ms; then p50 "), std::string::npos) << r.out;
}

TEST_F(ProgramRunTest, ListsTheScreensInRegistryOrder) {
    const RunOutput r = run({"--list-screens"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> names = lines(r.out);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), screens::kLoading);
    EXPECT_NE(std::find(names.begin(), names.end(), screens::kDemo), names.end());
    // Ties the printed list to the one the library returns in process, in content and in order.
    EXPECT_EQ(names, Program::screenNames());
}

TEST_F(ProgramRunTest, NoWindowIsExitOneSuggestingHeadless) {
    // A video driver that does not exist fails the way a machine without a display does.
    ASSERT_EQ(::setenv("SDL_VIDEODRIVER", "kickdisc-no-such-driver", 1), 0);
    // --headless is left out on purpose, as only a run that wants a window meets the bad driver.
    // The variable is cleared straight afterwards so that later runs do not inherit it.
    const RunOutput r = run({"--frames", "2", "--data-dir", file("d")});
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    // The failure must come before the store is created, even though a usable data folder was
    // named.
    EXPECT_FALSE(fs::exists(SqlitePreferences::pathIn(file("d"))));
}

// Without --data-dir a store that cannot be kept is no reason to stop, but the player is told, once in the log
// and on the menu.
TEST_F(ProgramRunTest, AStoreThatCannotBeKeptIsSaidOnceAndShownOnTheMenu) {
    // A plain file in the middle of the path makes it impossible to create the data folder beneath
    // it, whatever the user's permissions.
    test::writeBytes(file("plain"), "a file where a folder should be");
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. After that, old
    // is only tested for null, which separates an unset variable from an empty one when restoring.
    const std::string kept = old ? old : "";
    ASSERT_EQ(::setenv("XDG_DATA_HOME", file("plain/share").c_str(), 1), 0);
    const RunOutput r =
        run({"--headless", "--screen", screens::kMenu, "--frames", "3", "--dump", "2:" + file("d.json")});
    if (old)
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // Comes after the environment is restored: a failed assertion leaves the test at once and
    // would otherwise pass the changed variable on to later tests.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int said = 0;
    // The comparison adds 1 for each line holding the phrase, so the total counts lines, and a
    // repeated message fails as well as a missing one.
    for (const std::string& line : lines(r.out)) said += line.find("changes will not be kept") != std::string::npos;
    EXPECT_EQ(said, 1) << r.out;
    bool shown = false;
    const nlohmann::json dump = readJson(file("d.json"));
    // Being in the dump is not enough: an inactive notice, or none at all, leaves shown false.
    for (const nlohmann::json& o : dump.at("objects"))
        if (o.at("name") == "UnsavedNotice") shown = o.at("active").get<bool>();
    EXPECT_TRUE(shown);
}

// Unlike the default folder in the test above, a folder the user named must work, so this run
// stops with exit code 2 instead of carrying on without a store.
TEST_F(ProgramRunTest, DataDirThatIsAFileIsBadInput) {
    test::writeBytes(file("taken"), "not a folder");
    const RunOutput r = run({"--headless", "--frames", "5", "--data-dir", file("taken")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
    EXPECT_EQ(test::readBytes(file("taken")), "not a folder");
}

struct BadRun {
    std::vector<std::string> args;
    // Text that must occur somewhere in the single error line. It names the option or file at
    // fault, so a row cannot pass by being refused for some other reason.
    const char* fragment;
};

// GoogleTest finds this by argument-dependent lookup and prints the command line for a failing row
// instead of the raw bytes of the struct.
void PrintTo(const BadRun& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << ' ';
}

class BadCommandLineTest : public ::testing::TestWithParam<BadRun> {
protected:
    TempDir scratch;
};

TEST_P(BadCommandLineTest, ExitsTwoAndTouchesNothing) {
    const std::string script = "0 down 1 2\n# fine so far\n3 jump 4 5\n";
    test::writeBytes(scratch.file("bad.txt"), script);
    // The length is spelled out because the text contains a zero byte; built from the literal
    // alone, the string would end after "5 jump", 13 bytes instead of 19.
    test::writeBytes(scratch.file("nul.txt"), std::string("0 quit\n5 jump\0 1 2\n", 19));
    // The target is relative and therefore resolves within the scratch folder, giving bad.txt a
    // second name for the rows about spelling.
    fs::create_symlink("bad.txt", scratch.file("link.txt"));
    fs::create_directory(scratch.file("folder"));
    const std::string data = scratch.file("data");
    // --seconds rather than --frames, so that the --frames row is the only one; a row wrongly accepted
    // would still end after a second.
    std::vector<std::string> args{"--headless", "--seconds", "1", "--data-dir", data};
    for (const std::string& a : GetParam().args) {
        // The mark may follow a frame number: "5:@bad.txt/d.json" has it at 2, so "5:" stays in
        // front of the scratch path for "bad.txt/d.json". Arguments without it pass unchanged.
        const std::size_t at = a.find('@');
        args.push_back(at == std::string::npos ? a : a.substr(0, at) + scratch.file(a.substr(at + 1)));
    }
    const RunOutput r = test::runKickdisc(args, scratch);
    EXPECT_EQ(r.exitCode, 2);
    const std::vector<std::string> errLines = lines(r.err);
    // Asserted, not expected, since errLines[0] is read next and would be out of range with no
    // output.
    ASSERT_EQ(errLines.size(), 1u) << r.err;
    EXPECT_EQ(errLines[0].rfind("kickdisc: ", 0), 0u) << r.err;
    EXPECT_NE(errLines[0].find(GetParam().fragment), std::string::npos) << r.err;
    // Refusal has to come before the data folder is created, not just before the store is written.
    EXPECT_FALSE(fs::exists(data));
    EXPECT_EQ(test::readBytes(scratch.file("bad.txt")), script);
    // Only what the test made, and the program's captured output.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch.path())) names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted to match the alphabetical
    // list below.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"bad.txt", "folder", "link.txt", "nul.txt", "stderr.txt", "stdout.txt"}));
    EXPECT_TRUE(fs::is_empty(scratch.file("folder")));
}

// "@name" stands for a file of that name in the test's scratch folder.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLineTest,
    ::testing::Values(BadRun{{"--bogus"}, "--bogus"}, BadRun{{"--frames", "ten"}, "--frames 'ten'"},
                      BadRun{{"--screenshot", "sixty:shot.png"}, "--screenshot 'sixty:shot.png'"},
                      BadRun{{"--screenshot", "5:shot.gif"}, ".png or .bmp"},
                      BadRun{{"--screen", "NoSuchScreen"}, "'NoSuchScreen': no such screen"},
                      BadRun{{"--input", "@bad.txt"}, "bad.txt:3: unknown event 'jump'"},
                      BadRun{{"--input", "@missing.txt"}, "missing.txt: cannot read"},
                      BadRun{{"--log", "@no/such/folder/run.log"}, "--log"},
                      BadRun{{"--record", "@no/such/folder/rec.txt"}, "--record"},
                      BadRun{{"--log", "@folder"}, "--log"},
                      BadRun{{"--frame-times", "@no/such/folder/t.txt"}, "--frame-times"},
                      // Outputs are checked before the window and the store open.
                      BadRun{{"--screenshot", "5:@no/such/folder/s.png"}, "--screenshot"},
                      BadRun{{"--dump", "5:@bad.txt/d.json"}, "--dump"},
                      BadRun{{"--record", "@r.txt", "--dump", "5:@no/d.json"}, "--dump"},
                      // Read errors and unreadable lines, reported in one line.
                      BadRun{{"--input", "@folder"}, "cannot read the input script"},
                      BadRun{{"--input", "@nul.txt"}, "unknown event 'jump\\x00'"},
                      // One file named twice, however it is spelled.
                      BadRun{{"--input", "@bad.txt", "--record", "@link.txt"}, "would overwrite the input script"},
                      BadRun{{"--input", "@bad.txt", "--log", "@./bad.txt"}, "would overwrite the input script"},
                      BadRun{{"--input", "@bad.txt", "--dump", "9:@folder/../bad.txt"},
                             "would overwrite the input script"},
                      BadRun{{"--screenshot", "5:@a.png", "--screenshot", "9:@no/../a.png"}, "name the same file"},
                      BadRun{{"--log", "@out.txt", "--record", "@./out.txt"}, "name the same file"},
                      BadRun{{"--log", "@data/prefs.sqlite3"}, "would overwrite the player's store"}));

// A data folder that cannot be used stops the run before any output file is made or emptied.
TEST_F(ProgramRunTest, UnusableDataFolderLeavesEveryFileAsItWas) {
    test::writeBytes(file("taken"), "not a folder");
    // Here the folder itself is fine, but a directory sits where the store's file belongs, so the
    // failure only shows when the store is opened.
    fs::create_directories(file("odd") + "/prefs.sqlite3");
    for (const std::string& data : {file("taken"), file("taken/below"), file("odd")}) {
        SCOPED_TRACE(data);
        // Written afresh in each round, so damage done with one data folder cannot blur the result
        // for the next.
        test::writeBytes(file("rec.txt"), "precious\n");
        // --record points at an existing file because merely opening it for writing would empty
        // it; the other two outputs do not exist and must stay that way.
        const RunOutput r = run({"--headless", "--frames", "5", "--data-dir", data, "--record", file("rec.txt"),
                                 "--log", file("run.log"), "--screenshot", "2:" + file("s.png")});
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
        EXPECT_EQ(test::readBytes(file("rec.txt")), "precious\n");
        EXPECT_FALSE(fs::exists(file("run.log")));
        EXPECT_FALSE(fs::exists(file("s.png")));
    }
    EXPECT_EQ(test::readBytes(file("taken")), "not a folder");
    EXPECT_TRUE(fs::is_empty(file("odd") + "/prefs.sqlite3"));
}

// --- in process ----------------------------------------------------------------------------------

struct StopCase {
    std::vector<std::string> args;
    // Expected count, checked against the program's result, the engine's own frame counter and the
    // last log line.
    long frames;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << ' ';
}

class ProgramStopTest : public ::testing::TestWithParam<StopCase> {
protected:
    TempDir scratch;
};

TEST_P(ProgramStopTest, StopsAtTheFirstLimitReached) {
    std::vector<std::string> args{"--headless", "--data-dir", scratch.file("d")};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // Yields either Options or a UsageError. The streamed std::get<UsageError> in the assertion is
    // evaluated only on failure, when that is the alternative held, so it does not throw on
    // success.
    auto parsed = Program::parse(args);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<UsageError>(parsed).message;
    Program program(std::get<Options>(parsed));
    // Stays at -1 if onFinished is never called, which then fails the comparison below.
    long engineFrames = -1;
    std::string lastLine;
    // Has to be set before run(). It copies out what is needed while the engine is at hand, and
    // expects the "ran N frames" line to be the newest in the log by then.
    program.onFinished = [&](Engine& engine) {
        engineFrames = engine.time().frameCount;
        lastLine = engine.log().lines().back();
    };
    const ProgramResult result = program.run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.frames, GetParam().frames);
    EXPECT_EQ(engineFrames, GetParam().frames);
    EXPECT_EQ(lastLine.rfind("kickdisc: ran " + std::to_string(GetParam().frames) + " frames, ", 0), 0u) << lastLine;
}

// The earliest limit wins. At 0.25 s a step, ten minutes are 600 / 0.25 = 2400 frames; at 0.001 s
// they would be 600,000, so the cap of 36,000 comes first. Half a second at 0.1 s ends after 5
// frames, well before 100. Dividing 1e308 by 0.25 exceeds the largest double, so that row also
// covers a frame count that overflows.
INSTANTIATE_TEST_SUITE_P(Table, ProgramStopTest,
                         ::testing::Values(StopCase{{"--frames", "30"}, 30},
                                           // The safety cap: ten minutes of frame time, or 36 000 frames.
                                           StopCase{{"--seconds", "1e308", "--step", "0.25"}, 2400},
                                           StopCase{{"--step", "0.001"}, 36000},
                                           StopCase{{"--frames", "3", "--seconds", "100"}, 3},
                                           StopCase{{"--frames", "100", "--seconds", "0.5", "--step", "0.1"}, 5},
                                           StopCase{{"--seconds", "0.25", "--step", "0.05"}, 5}));

// Parsing alone must reject the name, without a Program being built, and the message has to offer
// the valid names as well as repeat the wrong one.
TEST(ProgramParseTest, UnknownScreenListsTheKnownOnes) {
    auto parsed = Program::parse({"--screen", "Nowhere"});
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    const std::string& message = std::get<UsageError>(parsed).message;
    EXPECT_NE(message.find("'Nowhere'"), std::string::npos) << message;
    EXPECT_NE(message.find(screens::kLoading), std::string::npos) << message;
}

} // namespace
} // namespace kd
