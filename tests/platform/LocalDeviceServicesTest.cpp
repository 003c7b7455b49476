/*
 * Checks the UTC timestamp parser against a table of texts, and the device services through a
 * definition that can fix the clock, switch the network off and replace the browser and the log.
 * For web addresses, RecordingBrowser supplies callbacks that write back into itself, so one
 * openUrl call can be judged by its result, by what reached the browser and by what was logged.
 * The recorder has to outlive the device built from it, because those callbacks hold a pointer to
 * it.
 */
#include "platform/LocalDeviceServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace kd {
namespace {

// An empty seconds means the text must be refused. A special number could not say that, since -1
// and 0 are both real times here.
struct ClockCase {
    const char* text;
    std::optional<std::int64_t> seconds;
};

TEST(ParseIso8601Utc, AcceptsOnlyWholeSecondUtcTimesOfRealDates) {
    // The accepted rows show that the final Z may be left out, and that results go below zero and
    // past 32 bits: 2147483648 is 2^31. Two century years test the leap rule: 2000 divides by 400
    // and has a 29 February, 1900 does not. "+026" and "-1" keep the expected length but put a
    // sign where a digit belongs, which a general number parser would accept.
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
        // Optionals are compared whole, so a refused text does not pass for one that gives 0. The
        // quotes in the message make leading and trailing spaces visible.
        EXPECT_EQ(parseIso8601Utc(c.text), c.seconds) << '"' << c.text << '"';
    }
}

TEST(LocalDeviceServices, ClockIsFixedWhenGivenAndTheSystemClockOtherwise) {
    DeviceServicesDef def;
    def.fixedUtcSeconds = 1798020000;
    const LocalDeviceServices fixed(def);
    EXPECT_EQ(fixed.utcNowSeconds(), 1798020000);

    // With no definition given there is no fixed time, so this one reads the real clock.
    const LocalDeviceServices system;
    // Readings on both sides bracket the tested one, so the test holds however long the calls take
    // or if a second ends between them.
    const std::int64_t before = std::time(nullptr);
    const std::int64_t now = system.utcNowSeconds();
    const std::int64_t after = std::time(nullptr);
    // time() reads the kernel's coarse clock, which can lag the precise one by a tick across a second's
    // edge: allow that one second.
    EXPECT_GE(now, before);
    EXPECT_LE(now, after + 1);
}

TEST(LocalDeviceServices, OfflineReportsNoInternetAndDesktopIsOther) {
    DeviceServicesDef def;
    def.offline = true;
    const LocalDeviceServices offline(def);
    EXPECT_FALSE(offline.internetReachable());
    EXPECT_EQ(offline.platform(), DevicePlatform::Other);
}

// The device with a browser that records every address it is handed and answers `opens`.
struct RecordingBrowser {
    std::vector<std::string> lines;
    std::vector<std::string> opened;
    bool opens = true;

    // Both callbacks capture this, so the recorder must stay where it is for as long as a device
    // uses them.
    DeviceServicesDef def() {
        DeviceServicesDef d;
        d.open = [this](const std::string& url) {
            // Recorded before answering, so an address counts as handed over even when opens is
            // false.
            opened.push_back(url);
            return opens;
        };
        d.log = [this](const std::string& line) { lines.push_back(line); };
        return d;
    }
};

TEST(LocalDeviceServices, OpenUrlRefusesAnythingButWebAddresses) {
    RecordingBrowser browser;
    LocalDeviceServices device(browser.def());
    // The rows cover a missing host, a missing slash, no scheme, other schemes, characters ahead
    // of the scheme, and spaces or control characters further on.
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
        // Only lines is cleared, so the count below belongs to this address. The opened list is
        // left to grow: its comparison after the loop then also proves that no refused address got
        // through.
        browser.lines.clear();
        EXPECT_FALSE(device.openUrl(url)) << '"' << url << '"';
        ASSERT_EQ(browser.lines.size(), 1u) << '"' << url << '"';
        EXPECT_EQ(browser.lines[0].rfind("device: refused", 0), 0u) << browser.lines[0];
        // The address is shown, but can never start a log line of its own.
        EXPECT_EQ(browser.lines[0].find_first_of("\n\r"), std::string::npos) << browser.lines[0];
    }

    // The browser is handed the next, acceptable address only, exactly as written.
    const std::string url = "HTTPS://example.com/a?b=1";
    browser.lines.clear();
    EXPECT_TRUE(device.openUrl(url));
    EXPECT_EQ(browser.opened, std::vector<std::string>{url});
    EXPECT_TRUE(browser.lines.empty());
}

TEST(LocalDeviceServices, OpenUrlReportsABrowserThatCannotOpenOrIsMissing) {
    RecordingBrowser browser;
    browser.opens = false;
    LocalDeviceServices device(browser.def());
    EXPECT_FALSE(device.openUrl("https://example.com"));
    ASSERT_EQ(browser.lines.size(), 1u);
    EXPECT_EQ(browser.lines[0].rfind("device: could not open ", 0), 0u) << browser.lines[0];

    std::vector<std::string> lines;
    // With open left unset there is no browser to ask. That gets its own message, distinct from a
    // browser that was asked and answered false.
    DeviceServicesDef withoutBrowser;
    withoutBrowser.log = [&lines](const std::string& line) { lines.push_back(line); };
    LocalDeviceServices none(withoutBrowser);
    EXPECT_FALSE(none.openUrl("https://example.com"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("device: nothing here opens web addresses", 0), 0u) << lines[0];
}

} // namespace
} // namespace kd
