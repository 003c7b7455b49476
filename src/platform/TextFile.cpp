#include "platform/TextFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kd {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

std::string sizeText(std::size_t bytes) {
    if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes % (std::size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

TextFileRead readTextFile(const std::string& path, const TextFileDef& def) {
    TextFileRead out;
    // Non-blocking only to open: a pipe with no writer would otherwise hold the open for ever. A regular file
    // reads the same either way, and anything else is refused below before a byte is read.
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | (def.regularOnly ? O_NONBLOCK : 0))};
    if (file.fd < 0) {
        out.error = std::strerror(errno);
        return out;
    }
    if (def.regularOnly) {
        struct stat st {};
        if (::fstat(file.fd, &st) != 0) {
            out.error = std::strerror(errno);
            return out;
        }
        if (S_ISDIR(st.st_mode)) {
            out.error = "it is a folder";
            return out;
        }
        if (!S_ISREG(st.st_mode)) {
            out.error = "it is not a regular file";
            return out;
        }
    }
    // Read by hand, so a folder or a device that fails mid-way is an error rather than an empty file.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            out.error = std::strerror(errno);
            out.text.clear();
            return out;
        }
        if (got == 0) break;
        if (out.text.size() + static_cast<std::size_t>(got) > def.maxBytes) {
            out.error = "it is larger than " + sizeText(def.maxBytes);
            out.text.clear();
            return out;
        }
        out.text.append(buffer, static_cast<std::size_t>(got));
    }
    // Some editors put one at the start of every file they save as UTF-8; it is no part of the first line.
    if (std::string_view(out.text).starts_with(kByteOrderMark)) out.text.erase(0, kByteOrderMark.size());
    return out;
}

bool TextLines::next() {
    if (rest_.empty()) return false;
    ++number_;
    const std::size_t end = rest_.find('\n');
    line_ = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
    return true;
}

std::string TextLines::tooLong() const {
    return line_.size() > kMaxBytes ? "the line is longer than " + std::to_string(kMaxBytes) + " bytes" : std::string();
}

} // namespace kd
