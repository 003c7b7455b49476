// The ad settings as the environment and a settings file give them: paths that are no settings file end in
// one short error, never in a hang or the program eating memory; what a wrong file says stays one line.

#include "platform/AdSettings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <sys/stat.h>

namespace kd {
namespace {

using test::TempDir;

// An empty environment leaves the file as the only source, so an error, note or value a test sees
// cannot have come from a variable.
LoadedAdSettings fromFile(const std::string& path) { return loadAdSettings({.environment = {}, .file = path}); }

TEST(AdSettingsFile, APathThatIsNoSettingsFileIsOneShortError) {
    TempDir dir;
    const std::string pipe = dir.file("pipe");
    // A hard stop: without the pipe its path would not exist, and that row would test a missing
    // file instead.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = dir.file("huge.conf");
    // One byte past the limit: 2^20 + 1 = 1,048,577 bytes, the smallest file that is too large.
    test::writeBytes(huge, std::string((std::size_t{1} << 20) + 1, '#'));
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {dir.path().string(), "it is a folder"},
        // Nobody writes to it: the read must not wait for a writer.
        {pipe, "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {"/dev/urandom", "it is not a regular file"},
        {huge, "it is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        const LoadedAdSettings loaded = fromFile(c.path);
        ASSERT_EQ(loaded.fileErrors.size(), 1u) << c.path;
        // Comparing the whole message fixes its length too: nothing from the file's contents can
        // slip in.
        EXPECT_EQ(loaded.fileErrors[0], "--ads-config '" + c.path + "': cannot read (" + c.why + ")");
        EXPECT_TRUE(loaded.notes.empty()) << c.path;
    }
}

TEST(AdSettingsFile, OnlyTheFirstBadLineIsReported) {
    TempDir dir;
    std::string manyBad = "net-one.banner-id = b\n";
    for (int i = 0; i < 50'000; ++i) manyBad += "not a setting\n";
    // The key and equals sign take 20 bytes, so this line has 5020, well over the 4096 allowed.
    const std::string longValue = "net-one.banner-id = " + std::string(5000, 'x') + "\n";
    // Line numbers start at 1 and count comments and blank lines: the "# ids" line and the leading
    // newline in key.conf both push the bad line to 2. In mixed.conf a share out of range comes
    // before a line with no equals sign, and the earlier one is reported.
    const struct {
        const char* name;
        std::string text;
        const char* says; // after "FILE:"
    } cases[] = {
        {"many.conf", manyBad, "2: expected KEY = VALUE"},
        {"long.conf", "# ids\n" + longValue, "2: the line is longer than 4096 bytes"},
        {"mixed.conf", "sim.fill-rate = 2\nnet-three.id = x\nno equals\n",
         "1: sim.fill-rate '2' is not a share from 0 to 1"},
        {"key.conf", "\n" + std::string(3000, 'k') + " = 1\nsim.skip-rate = 9\n", "2: no setting named 'kkkk"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        test::writeBytes(path, c.text);
        const LoadedAdSettings loaded = fromFile(path);
        ASSERT_EQ(loaded.fileErrors.size(), 1u) << c.name;
        const std::string& error = loaded.fileErrors[0];
        EXPECT_EQ(error.rfind(path + ":" + c.says, 0), 0u) << error;
        // Echoing the 3000-byte key or the 5000-byte value in full would break this limit. The
        // path's own length is added because the temporary folder's name varies.
        EXPECT_LT(error.size(), path.size() + 200) << "one short line";
    }
}

TEST(AdSettingsFile, AByteOrderMarkIsSkippedAndEnvironmentValuesAreTrimmedAsTheFilesAre) {
    TempDir dir;
    const std::string path = dir.file("ads.conf");
    // Left in place, the three mark bytes would become part of the first key. The hex escape ends
    // at 'n', which is no hex digit; a key starting with a to f would be swallowed into it.
    test::writeBytes(path, "\xef\xbb\xbfnet-one.banner-id = from-file \r\nsim.skip-rate=\t0.25\n");
    // None of these variables names a setting that the file also gives, so each value checked
    // below has one possible source.
    const std::map<std::string, std::string> environment = {
        {"KICKDISC_ADS_NET_TWO_GAME_ID", " 1234\t"},
        {"KICKDISC_ADS_SIM_FILL_RATE", " 0.5 "},
        {"KICKDISC_ADS_TEST_MODE", "\t0\r"},
    };
    const LoadedAdSettings loaded = loadAdSettings({
        .environment = [&](const std::string& name) -> std::optional<std::string> {
            // An empty optional means the variable is not set, which differs from one set to an
            // empty text.
            const auto found = environment.find(name);
            return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        },
        .file = path,
    });
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(loaded.fileErrors.empty()) << loaded.fileErrors.front();
    EXPECT_TRUE(loaded.problems.empty()) << loaded.problems.front();
    EXPECT_EQ(loaded.settings.primaryIds.banner, "from-file");
    EXPECT_DOUBLE_EQ(loaded.settings.behaviour.skipRate, 0.25);
    EXPECT_EQ(loaded.settings.secondaryIds.gameId, "1234");
    EXPECT_DOUBLE_EQ(loaded.settings.behaviour.fillRate, 0.5);
    EXPECT_FALSE(loaded.settings.testMode);
    ASSERT_EQ(loaded.notes.size(), 1u);
    // The count covers the file's two settings, not the three from the environment.
    EXPECT_EQ(loaded.notes[0], "ads: 2 settings read from '" + path + "'");
}

} // namespace
} // namespace kd
