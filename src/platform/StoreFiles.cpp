#include "platform/StoreFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kd::storefiles {

namespace {

// SQLite keeps these beside the main file while it is open; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};
constexpr char kHex[] = "0123456789ABCDEF";

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

void removeOneIfEmpty(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(path.c_str());
}

} // namespace

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// SQLite would create a missing file with the process umask; create it first so it is private (the -wal and -shm
// files then take the same mode from it).
std::string createPrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? std::string() : std::strerror(errno);
    // The umask may have stripped bits that the owner needs.
    ::fchmod(fd, 0600);
    ::close(fd);
    return {};
}

void removeIfEmpty(const std::string& path) {
    for (const char* suffix : kCompanionSuffixes) removeOneIfEmpty(path + suffix);
    removeOneIfEmpty(path);
}

std::string freeAsideName(const std::string& path, const std::string& label) {
    const std::string base = path + "." + label + "-" + utcStamp();
    for (int counter = 1;; ++counter) {
        const std::string candidate = counter == 1 ? base : base + "-" + std::to_string(counter);
        bool taken = exists(candidate);
        for (const char* suffix : kCompanionSuffixes) taken = taken || exists(candidate + suffix);
        if (!taken) return candidate;
    }
}

// A stale -wal left behind would be replayed into the fresh store, so failing to move one counts as failing.
std::optional<std::string> moveAside(const std::string& path, std::string& reason) {
    const std::string aside = freeAsideName(path, "broken");
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (std::rename((path + suffix).c_str(), (aside + suffix).c_str()) != 0 && errno != ENOENT) {
            reason = std::string(suffix) + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    return aside;
}

std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || std::strchr("/-._~", byte) != nullptr;
        if (plain && byte != 0) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri + "?immutable=1";
}

} // namespace kd::storefiles
