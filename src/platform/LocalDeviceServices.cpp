/*
 * Answers the game's questions about the device: network, clock, platform and opening web
 * addresses. Values and functions in def_ come before the system's own answers, and the functions
 * may be left empty. parseIso8601Utc stands apart and turns a UTC timestamp into the same seconds
 * since 1970 that utcNowSeconds returns.
 */
#include "platform/LocalDeviceServices.h"

#include "core/Printable.h"
#include "core/WebAddress.h"

#include <chrono>
#include <utility>

#include <ifaddrs.h>
#include <net/if.h>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace kd {

namespace {

// Reads `count` decimal digits at `pos`; empty when any of them is not a digit.
std::optional<int> digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
    // The caller must make sure that pos + count lies within the text, as the index is not checked
    // here.
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

LocalDeviceServices::LocalDeviceServices(DeviceServicesDef def) : def_(std::move(def)) {}

bool LocalDeviceServices::internetReachable() const {
    if (def_.offline) {
        return false;
    }
    // The offline switch is tested first, so it wins over this function too.
    if (def_.reachable) return def_.reachable();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return false;
    }
    bool reachable = false;
    for (const ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
        // One interface that is up and is not the loopback is enough. This looks at local state
        // only and sends nothing.
        reachable = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0;
    }
    ::freeifaddrs(list);
    return reachable;
}

std::int64_t LocalDeviceServices::utcNowSeconds() const {
    if (def_.fixedUtcSeconds) {
        return *def_.fixedUtcSeconds;
    }
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return now.time_since_epoch().count();
}

DevicePlatform LocalDeviceServices::platform() const {
#if defined(__ANDROID__)
    return DevicePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return DevicePlatform::IPhone;
#else
    return DevicePlatform::Other;
#endif
}

bool LocalDeviceServices::openUrl(const std::string& url) {
    // Checked before def_.open is called, so the opener is handed only addresses that pass.
    if (!isWebAddress(url)) {
        log("device: refused to open " + inQuotes(url, 200) + ": only http:// and https:// addresses are opened");
        return false;
    }

    if (!def_.open) {
        log("device: nothing here opens web addresses; not opening " + inQuotes(url, 200));
        return false;
    }
    if (!def_.open(url)) {
        log("device: could not open " + inQuotes(url, 200));
        return false;
    }
    return true;
}

void LocalDeviceServices::log(const std::string& line) const {
    if (def_.log) {
        def_.log(line);
    }
}

std::optional<std::int64_t> parseIso8601Utc(std::string_view text) {
    // The Z is optional: with or without it the time is read as UTC. Offsets such as +02:00 and
    // fractions of a second fail the length check below.
    if (text.size() == 20 && text.back() == 'Z') {
        text.remove_suffix(1);
    }
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kShape.size()) {
        return std::nullopt;
    }
    // Only the separators are compared here; the places marked d are left to digitsAt.
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] != 'd' && text[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    const auto hour = digitsAt(text, 11, 2);
    const auto minute = digitsAt(text, 14, 2);
    const auto second = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Rejects what the digits alone allow, such as month 13 or 30 February.
    if (!date.ok()) {
        return std::nullopt;
    }
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    // 1970-01-02T01:00:05Z is one day, one hour and five seconds: 86400 + 3600 + 5 = 90005. Dates
    // before 1970 give negative results.
    return days * 86400 + *hour * 3600 + *minute * 60 + *second;
}

} // namespace kd
