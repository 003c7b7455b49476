#include "platform/LocalDeviceServices.h"

#include "core/Printable.h"
#include "core/WebAddress.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

extern char** environ;

namespace kd {

namespace {

// Reads `count` decimal digits at `pos`; empty when any of them is not a digit.
std::optional<int> digitsAt(std::string_view text, std::size_t pos, std::size_t count) {
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The opener is not waited for, but it must not linger as a zombie once it exits; a thread that only waits for
// this one child leaves every other child of the program to whoever started it.
void reapInBackground(pid_t pid) {
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

LocalDeviceServices::LocalDeviceServices(DeviceServicesDef def) : def_(std::move(def)) {}

bool LocalDeviceServices::internetReachable() const {
    if (def_.offline) {
        return false;
    }
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return false;
    }
    bool reachable = false;
    for (const ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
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
    if (!isWebAddress(url)) {
        log("device: refused to open " + inQuotes(url, 200) + ": only http:// and https:// addresses are opened");
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The opener must not read the game's input, nor inherit a blocked or ignored signal set.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = def_.opener;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log("device: could not start " + def_.opener + " (" + std::strerror(rc) + ")");
        return false;
    }
    try {
        reapInBackground(pid);
    } catch (const std::system_error& error) {
        log(std::string("device: cannot watch the opener (") + error.what() + "); it stays a zombie until exit");
    }
    return true;
}

void LocalDeviceServices::log(const std::string& line) const {
    if (def_.log) {
        def_.log(line);
    }
}

std::optional<std::int64_t> parseIso8601Utc(std::string_view text) {
    if (text.size() == 20 && text.back() == 'Z') {
        text.remove_suffix(1);
    }
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kShape.size()) {
        return std::nullopt;
    }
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
    if (!date.ok()) {
        return std::nullopt;
    }
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    return days * 86400 + *hour * 3600 + *minute * 60 + *second;
}

} // namespace kd
