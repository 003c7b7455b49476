#include "platform/SqlitePreferences.h"

#include "platform/RawDb.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace kd {
namespace {

constexpr const char* kCounterKey = "counter";

// The child: counts up from what the store holds, acknowledging each value only after setInt has returned.
[[noreturn]] void runWriter(const std::string& path, int ackFd) {
    auto prefs = SqlitePreferences::open({.path = path, .log = [](const std::string&) {}});
    std::int32_t value = prefs->getInt(kCounterKey, 0);
    for (;;) {
        ++value;
        prefs->setInt(kCounterKey, value);
        if (prefs->getInt(kCounterKey) != value) {
            _exit(3);
        }
        if (::write(ackFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
            _exit(4);
        }
    }
}

// Reads acknowledgements until the pipe closes; the last whole one, or empty when none came.
std::optional<std::int32_t> lastAcknowledged(int fd, std::optional<std::int32_t> last) {
    std::int32_t buffer[256];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Pipe writes of four bytes are atomic, so reads only ever end on a whole value.
        if (got >= static_cast<ssize_t>(sizeof buffer[0])) {
            last = buffer[got / static_cast<ssize_t>(sizeof buffer[0]) - 1];
        }
    }
    return last;
}

TEST(SqlitePreferencesCrash, KilledWriterNeverLosesAnAcknowledgedValue) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> killDelayUs(0, 6000);

    std::int32_t previous = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Nothing of SQLite is open in this process across the fork.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runWriter(path, fds[1]);
        }
        ::close(fds[1]);

        // Wait for the first acknowledgement, so the kill lands among writes rather than during the open.
        std::int32_t first = 0;
        const ssize_t got = ::read(fds[0], &first, sizeof first);
        ::usleep(static_cast<useconds_t>(killDelayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::optional<std::int32_t> acked;
        if (got == static_cast<ssize_t>(sizeof first)) {
            acked = first;
        }
        acked = lastAcknowledged(fds[0], acked);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer exited with status " << status;
        ASSERT_TRUE(acked.has_value()) << "writer acknowledged nothing before it was killed";
        EXPECT_GT(*acked, previous) << "the writer did not continue from the stored counter";

        test::RawDb raw(path);
        // Leave the WAL as the kill left it, so the next writer has to recover from it.
        sqlite3_db_config(raw.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(raw.rows("PRAGMA quick_check"), "ok\n");
        const std::string stored = raw.rows("SELECT value FROM prefs WHERE key = 'counter'");
        ASSERT_FALSE(stored.empty());
        const std::int32_t value = std::stoi(stored);
        // At most the one write after the last acknowledgement can have been committed unacknowledged.
        EXPECT_GE(value, *acked);
        EXPECT_LE(value, *acked + 1);
        previous = value;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3)
        << "only the store and its -wal and -shm should be there";
}

} // namespace
} // namespace kd
