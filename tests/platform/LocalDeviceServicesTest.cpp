#include "platform/LocalDeviceServices.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace kd {
namespace {

namespace fs = std::filesystem;

struct ClockCase {
    const char* text;
    std::optional<std::int64_t> seconds;
};

TEST(ParseIso8601Utc, AcceptsOnlyWholeSecondUtcTimesOfRealDates) {
    const ClockCase cases[] = {
        {"2026-12-23T10:00:00Z", 1798020000},
        {"2026-12-23T10:00:00", 1798020000},
        {"1970-01-01T00:00:00Z", 0},
        {"1969-12-31T23:59:59Z", -1},
        {"2000-02-29T23:59:59Z", 951868799},
        {"2038-01-19T03:14:08Z", 2147483648},
        {"9999-12-31T23:59:59Z", 253402300799},
        {"1900-03-01T00:00:00Z", -2203891200},
        {"", std::nullopt},
        {"Z", std::nullopt},
        {"2026-12-23", std::nullopt},
        {"2026-12-23T10:00", std::nullopt},
        {"2026-12-23 10:00:00", std::nullopt},
        {"2026-12-23t10:00:00z", std::nullopt},
        {"2026-12-23T10:00:00ZZ", std::nullopt},
        {"2026-12-23T10:00:00+01:00", std::nullopt},
        {"2026-12-23T10:00:00.5Z", std::nullopt},
        {" 2026-12-23T10:00:00Z", std::nullopt},
        {"2026-12-23T10:00:00Z ", std::nullopt},
        {"+026-12-23T10:00:00Z", std::nullopt},
        {"2026-1a-23T10:00:00Z", std::nullopt},
        {"2026-00-10T10:00:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-00T00:00:00Z", std::nullopt},
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"1900-02-29T00:00:00Z", std::nullopt},
        {"2026-04-31T00:00:00Z", std::nullopt},
        {"2026-12-23T24:00:00Z", std::nullopt},
        {"2026-12-23T10:60:00Z", std::nullopt},
        {"2026-12-23T10:00:60Z", std::nullopt},
        {"2026-12-23T-1:00:00Z", std::nullopt},
    };
    for (const ClockCase& c : cases) {
        EXPECT_EQ(parseIso8601Utc(c.text), c.seconds) << '"' << c.text << '"';
    }
}

TEST(LocalDeviceServices, ClockIsFixedWhenGivenAndTheSystemClockOtherwise) {
    DeviceServicesDef def;
    def.fixedUtcSeconds = 1798020000;
    const LocalDeviceServices fixed(def);
    EXPECT_EQ(fixed.utcNowSeconds(), 1798020000);

    const LocalDeviceServices system;
    const std::int64_t before = std::time(nullptr);
    const std::int64_t now = system.utcNowSeconds();
    const std::int64_t after = std::time(nullptr);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

TEST(LocalDeviceServices, OfflineReportsNoInternetAndDesktopIsOther) {
    DeviceServicesDef def;
    def.offline = true;
    const LocalDeviceServices offline(def);
    EXPECT_FALSE(offline.internetReachable());
    EXPECT_EQ(offline.platform(), DevicePlatform::Other);
}

DeviceServicesDef recordingDef(const std::string& opener, std::vector<std::string>& lines) {
    DeviceServicesDef def;
    def.opener = opener;
    def.log = [&lines](const std::string& line) { lines.push_back(line); };
    return def;
}

// Children of this process that have exited but were never waited for.
int zombieChildren() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold spaces, so read after its closing parenthesis.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        count += state == 'Z' && parent == ::getpid() ? 1 : 0;
    }
    return count;
}

// Waits, without any claim on speed, for something the detached opener does.
template <typename Condition> bool eventually(Condition condition) {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// An opener that records how it was called, standing in for the desktop's browser launcher.
class RecordingOpener {
public:
    RecordingOpener() {
        std::ofstream script(program());
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" << record() << ".part'\nmv '" << record() << ".part' '"
               << record() << "'\n";
        script.close();
        ::chmod(program().c_str(), 0700);
    }
    std::string program() const { return dir_.file("opener"); }
    std::string record() const { return dir_.file("calls"); }
    std::string recorded() const { return test::readBytes(record()); }

private:
    test::TempDir dir_;
};

TEST(LocalDeviceServices, OpenUrlRefusesAnythingButWebAddresses) {
    RecordingOpener opener;
    std::vector<std::string> lines;
    LocalDeviceServices device(recordingDef(opener.program(), lines));
    const char* refused[] = {
        "",
        "http://",
        "https://",
        "http:/example.com",
        "example.com",
        "www.example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/file",
        "xhttps://example.com",
        " https://example.com",
        "https://exa mple.com",
        "https://example.com/\n--help",
        "https://example.com/\t",
        "-https://example.com",
    };
    for (const char* url : refused) {
        lines.clear();
        EXPECT_FALSE(device.openUrl(url)) << '"' << url << '"';
        ASSERT_EQ(lines.size(), 1u) << '"' << url << '"';
        EXPECT_EQ(lines[0].rfind("device: refused", 0), 0u) << lines[0];
        // The address is shown, but can never start a log line of its own.
        EXPECT_EQ(lines[0].find_first_of("\n\r"), std::string::npos) << lines[0];
    }

    // The opener runs for the next, acceptable address only: its record holds that single call.
    const std::string url = "HTTPS://example.com/a?b=1";
    EXPECT_TRUE(device.openUrl(url));
    ASSERT_TRUE(eventually([&] { return fs::exists(opener.record()); }));
    EXPECT_EQ(opener.recorded(), "1\n" + url + "\n");
}

// Quotes, `$(...)` and `;` would all be acted on by a shell; the opener has to see them as they are.
TEST(LocalDeviceServices, OpenUrlPassesTheAddressAsOneArgumentWithoutAShellAndReapsTheOpener) {
    RecordingOpener opener;
    std::vector<std::string> lines;
    LocalDeviceServices device(recordingDef(opener.program(), lines));
    const std::string url = "https://example.com/?q='x'&r=\"y\";$(touch${IFS}pwned)`id`|z";

    EXPECT_TRUE(device.openUrl(url));
    ASSERT_TRUE(eventually([&] { return fs::exists(opener.record()); }));
    EXPECT_EQ(opener.recorded(), "1\n" + url + "\n");
    EXPECT_TRUE(eventually([] { return zombieChildren() == 0; })) << "the finished opener was never waited for";
    EXPECT_TRUE(lines.empty());
}

TEST(LocalDeviceServices, OpenUrlReportsAnOpenerThatCannotStart) {
    test::TempDir dir;
    std::vector<std::string> lines;
    LocalDeviceServices device(recordingDef(dir.file("no-such-opener"), lines));
    EXPECT_FALSE(device.openUrl("https://example.com"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("device: could not start ", 0), 0u) << lines[0];
}

} // namespace
} // namespace kd
