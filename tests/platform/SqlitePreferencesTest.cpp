/*
 * Exercises the SQLite-backed integer store through its own calls and, from outside, through a
 * second raw connection that sees only committed rows. Tests of lasting values close the store and
 * reopen the same path, so what they read back can come only from the file. Failures are provoked
 * with triggers planted through the raw connection, by a folder that cannot exist, or by an
 * exception thrown inside a batch. The log lines and the commit callback are counted, because
 * silence is part of the contract as much as the messages are. Log and counters are declared
 * before the store that reports to them, so they outlive it.
 */
#include "platform/SqlitePreferences.h"

#include "platform/RawDb.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace kd {
namespace {

using test::RawDb;
using test::TempDir;

// Collects the store's log lines so a test can tell a silent open from a recovery.
struct LogLines {
    std::vector<std::string> lines;
    // The returned function keeps a pointer to this object, so a LogLines must stay in place for
    // as long as a store holds its sink.
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

std::unique_ptr<SqlitePreferences> openAt(const std::string& path, LogLines& log) {
    return SqlitePreferences::open({.path = path, .log = log.sink()});
}

// Gives the permission bits alone, without the file type. A file that cannot be examined yields 0,
// which can never equal the 0600 the tests expect, so a missing file fails the check.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return 0;
    }
    return st.st_mode & 0777;
}

TEST(SqlitePreferences, ValuesSurviveCloseAndReopen) {
    TempDir dir;
    const std::string path = SqlitePreferences::pathIn(dir.path().string());
    LogLines log;
    {
        auto prefs = openAt(path, log);
        EXPECT_TRUE(prefs->persistent());
        prefs->setInt("coins", 250);
        prefs->setInt("level", 3);
        // The second write to one key must replace the first, and the key written and then deleted
        // below must not come back on reopening.
        prefs->setInt("level", 4);
        prefs->setInt("gone", 1);
        prefs->deleteKey("gone");
    }
    auto prefs = openAt(path, log);
    EXPECT_EQ(prefs->getInt("coins"), 250);
    EXPECT_EQ(prefs->getInt("level"), 4);
    EXPECT_FALSE(prefs->hasKey("gone"));
    EXPECT_EQ(path, (dir.path() / "prefs.sqlite3").string());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(SqlitePreferences, AbsentKeysReadAsFallbackUntilWrittenAndAfterDelete) {
    LogLines log;
    auto prefs = SqlitePreferences::open({.path = ":memory:", .log = log.sink()});
    EXPECT_FALSE(prefs->persistent());
    EXPECT_FALSE(prefs->hasKey("sound"));
    EXPECT_EQ(prefs->getInt("sound"), 0);
    EXPECT_EQ(prefs->getInt("sound", -7), -7);

    // A stored 0 looks like the default fallback. Reading it with -7 as the fallback tells a key
    // holding 0 from an absent one.
    prefs->setInt("sound", 0);
    EXPECT_TRUE(prefs->hasKey("sound"));
    EXPECT_EQ(prefs->getInt("sound", -7), 0);

    prefs->deleteKey("sound");
    EXPECT_FALSE(prefs->hasKey("sound"));
    EXPECT_EQ(prefs->getInt("sound", 9), 9);
    // Deleting a key twice, or one never written, is a silent no-op: the log must still be empty
    // at the end.
    prefs->deleteKey("sound");
    prefs->deleteKey("never-there");
    EXPECT_FALSE(prefs->hasKey("never-there"));
    EXPECT_TRUE(log.lines.empty());
}

TEST(SqlitePreferences, KeysDifferingOnlyInCaseAreSeparate) {
    TempDir dir;
    LogLines log;
    const std::string path = dir.file("prefs.sqlite3");
    {
        auto prefs = openAt(path, log);
        prefs->setInt("Coins", 1);
        prefs->setInt("coins", 2);
        prefs->setInt("COINS", 3);
        // A fourth spelling that was never written. If deletion ignored case, it would take the
        // other three with it.
        prefs->deleteKey("cOINS");
    }
    auto prefs = openAt(path, log);
    EXPECT_EQ(prefs->getInt("Coins"), 1);
    EXPECT_EQ(prefs->getInt("coins"), 2);
    EXPECT_EQ(prefs->getInt("COINS"), 3);
    EXPECT_FALSE(prefs->hasKey("cOINS"));
}

// Keys reach SQLite only as bound parameters, so whatever they contain is stored as written.
TEST(SqlitePreferences, KeysAndExtremeValuesAreStoredLiterally) {
    // Both ends of the 32-bit range are paired with keys that would break or widen a statement if
    // they were pasted into its text.
    const std::map<std::string, std::int32_t> entries = {
        {"it's", INT32_MIN},
        {"\"quoted\"", INT32_MAX},
        {"'); DROP TABLE prefs; --", -1},
        {"key = ?1 OR 1=1", 1},
        {"ключ", 42},
        {"⚽ goal", -42},
        {"%_*", 7},
        {"", 5},
        {std::string(300, 'k'), 6},
    };
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    LogLines log;
    {
        auto prefs = openAt(path, log);
        for (const auto& [key, value] : entries) {
            prefs->setInt(key, value);
        }
        prefs->deleteKey("key = ?1 OR 1=1");
        // Read as a LIKE pattern this would match every key; as a literal key it matches none, so
        // all the remaining entries must survive.
        prefs->deleteKey("%");
    }
    std::map<std::string, std::int32_t> expected = entries;
    expected.erase("key = ?1 OR 1=1");

    auto prefs = openAt(path, log);
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(prefs->hasKey(key));
        // The fallback 99 is not among the stored values, so a lost key cannot pass for a stored
        // one.
        EXPECT_EQ(prefs->getInt(key, 99), value);
    }
    EXPECT_FALSE(prefs->hasKey("key = ?1 OR 1=1"));

    // The map and SQLite's default collation both order keys byte by byte, so the expected text
    // can be built by walking the map, non-ASCII keys included.
    std::string rows;
    for (const auto& [key, value] : expected) {
        rows += key + "|" + std::to_string(value) + "\n";
    }
    EXPECT_EQ(RawDb(path).rows("SELECT key, value FROM prefs ORDER BY key"), rows);
    EXPECT_TRUE(log.lines.empty());
}

TEST(SqlitePreferences, FileHasTheExpectedTableWalJournalAndOwnerOnlyMode) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    // With no umask the file would come out world-writable if its mode were left to defaults.
    const mode_t oldMask = ::umask(0);
    LogLines log;
    auto prefs = openAt(path, log);
    // Written before the umask is restored, so that side files created as late as the first write
    // also come out under the zero mask.
    prefs->setInt("coins", 10);
    ::umask(oldMask);

    // The modes are read while the store is open, since SQLite normally removes the -wal and -shm
    // files when the last connection closes.
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(path + "-wal"), 0600u);
    EXPECT_EQ(modeOf(path + "-shm"), 0600u);

    RawDb raw(path);
    // SQLite keeps the text of the CREATE statement, so even a change of spacing in the store's
    // schema fails here. The filter on type leaves out the index SQLite makes for the text primary
    // key.
    EXPECT_EQ(raw.rows("SELECT type, name, sql FROM sqlite_master WHERE type = 'table'"),
              "table|prefs|CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)\n");
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), "wal\n");
    // The write is already committed for any other reader, while the store is still open.
    EXPECT_EQ(raw.rows("SELECT value FROM prefs WHERE key = 'coins'"), "10\n");
}

TEST(SqlitePreferences, FailedWritesAreLoggedAndLeaveTheEarlierValue) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    LogLines log;
    auto prefs = openAt(path, log);
    prefs->setInt("coins", 100);

    RawDb raw(path);
    // Refusing inserts, updates and deletes alike makes the test independent of which statement
    // the store uses to overwrite an existing key.
    raw.exec("CREATE TRIGGER noInsert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
             "CREATE TRIGGER noUpdate BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
             "CREATE TRIGGER noDelete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    prefs->setInt("coins", 500);
    prefs->setInt("fresh", 1);
    prefs->deleteKey("coins");
    // One line for each of the three refused calls. ASSERT stops the test here if the count is
    // off.
    ASSERT_EQ(log.lines.size(), 3u);
    for (const std::string& line : log.lines) {
        // rfind with position 0 looks only at the start of the line, so a result of 0 means that
        // the line begins with the prefix.
        EXPECT_EQ(line.rfind("prefs: ", 0), 0u) << line;
        EXPECT_NE(line.find("refused"), std::string::npos) << line;
    }
    // Reads must agree with the file: a refused 500 may not show up as the current value, nor a
    // refused delete hide the key.
    EXPECT_EQ(prefs->getInt("coins"), 100);
    EXPECT_FALSE(prefs->hasKey("fresh"));

    // With the triggers gone the same open store must write again, without a reopen and without
    // further log lines.
    raw.exec("DROP TRIGGER noInsert; DROP TRIGGER noUpdate; DROP TRIGGER noDelete;");
    prefs->setInt("fresh", 2);
    EXPECT_EQ(prefs->getInt("fresh"), 2);
    EXPECT_EQ(raw.rows("SELECT key, value FROM prefs ORDER BY key"), "coins|100\nfresh|2\n");
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(SqlitePreferences, FolderThatCannotHoldAFileFallsBackToMemoryWithOneLine) {
    TempDir dir;
    // A regular file where the folder should be: no file can be created below it, whoever runs the test.
    test::writeBytes(dir.path() / "not-a-folder", "x");
    const std::string path = dir.file("not-a-folder/prefs.sqlite3");
    LogLines log;
    auto prefs = openAt(path, log);

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("prefs: cannot create a store at " + path, 0), 0u) << log.lines[0];
    EXPECT_NE(log.lines[0].find("changes will not be kept"), std::string::npos) << log.lines[0];
    EXPECT_FALSE(prefs->persistent());
    prefs->setInt("coins", 3);
    EXPECT_EQ(prefs->getInt("coins"), 3);
    // The file that stands in the way must be left as it was.
    EXPECT_EQ(test::readBytes(dir.path() / "not-a-folder"), "x");
}

TEST(SqlitePreferences, RowsThatAreNotInt32AreIgnoredOnLoad) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    LogLines log;
    // Opening and closing at once leaves a file with the table in place, ready for the raw
    // inserts.
    openAt(path, log).reset();
    {
        RawDb raw(path);
        // 4294967296 is 2^32, which would turn into 0 if cut to 32 bits. The INTEGER column keeps
        // 'lots' as text and 1.5 as a real, since neither converts without loss.
        raw.exec("INSERT INTO prefs VALUES('ok', 12), ('big', 4294967296), ('text', 'lots'), ('real', 1.5)");
    }
    auto prefs = openAt(path, log);
    EXPECT_EQ(prefs->getInt("ok"), 12);
    EXPECT_FALSE(prefs->hasKey("big"));
    EXPECT_FALSE(prefs->hasKey("text"));
    EXPECT_FALSE(prefs->hasKey("real"));
    // Three bad rows give one summary line, not one line each.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("prefs: ignored 3 entries", 0), 0u) << log.lines[0];

    // Writing the key again replaces the foreign row.
    prefs->setInt("big", 8);
    // Closes the store first, so the 8 read next has to come from the file.
    prefs.reset();
    EXPECT_EQ(openAt(path, log)->getInt("big"), 8);
}

// What another connection sees of the keys a, b and c: "a=1 b=2", committed rows only.
std::string committed(const std::string& path) {
    // Each call opens its own connection, so no earlier read can hold back a newer commit. Each
    // row ends in a newline, as in "a=1\nb=2\n".
    return test::RawDb(path).rows("SELECT key || '=' || value FROM prefs WHERE key IN ('a', 'b', 'c') ORDER BY key");
}

TEST(SqlitePreferencesBatch, WritesMadeTogetherReachTheFileInOneCommit) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    LogLines log;
    auto prefs = openAt(path, log);
    prefs->setInt("c", 3);
    std::string seenInside;
    prefs->commitAsOne([&] {
        prefs->setInt("a", 1);
        // The nested call joins the batch around it; its end is not a commit.
        prefs->commitAsOne([&] { prefs->setInt("b", 2); });
        prefs->deleteKey("c");
        // Inside the batch the store already reads its own pending changes, though other
        // connections do not see them yet.
        EXPECT_EQ(prefs->getInt("b"), 2);
        EXPECT_FALSE(prefs->hasKey("c"));
        // Taken while the outer batch is open. The WAL journal lets this reader through, and it
        // still finds only c=3.
        seenInside = committed(path);
    });
    EXPECT_EQ(seenInside, "c=3\n") << "an inner call must not commit on its own";
    EXPECT_EQ(committed(path), "a=1\nb=2\n");
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// One way for a batch to fail. The arrange step runs after the starting values are written, so its
// trigger cannot disturb them.
struct BatchFailure {
    const char* name;
    // Makes the second write of the batch fail, or the batch end in another way.
    void (*arrange)(const test::RawDb& raw);
    // True when the batch function itself throws; the exception must then reach the caller of
    // commitAsOne.
    bool throws;
};

const BatchFailure kBatchFailures[] = {
    {"refused write",
     [](const test::RawDb& raw) {
         // The condition lets a=11 through and stops only b, so there is an earlier change to
         // undo.
         raw.exec("CREATE TRIGGER noB BEFORE INSERT ON prefs WHEN NEW.key = 'b' BEGIN SELECT RAISE(ABORT, 'no b'); "
                  "END");
     },
     false},
    {"refused delete",
     [](const test::RawDb& raw) {
         // The delete comes last, so both a=11 and b=21 have gone through by the time the batch
         // fails.
         raw.exec("CREATE TRIGGER keepC BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'keep c'); END");
     },
     false},
    {"exception", [](const test::RawDb&) {}, true},
};

TEST(SqlitePreferencesBatch, AFailureAnywhereLeavesEveryKeyAsItWas) {
    for (const BatchFailure& f : kBatchFailures) {
        SCOPED_TRACE(f.name);
        test::TempDir dir;
        const std::string path = dir.file("prefs.sqlite3");
        LogLines log;
        auto prefs = openAt(path, log);
        prefs->setInt("a", 10);
        prefs->setInt("c", 30);
        f.arrange(test::RawDb(path));
        const auto batch = [&] {
            prefs->setInt("a", 11);
            prefs->setInt("b", 21);
            prefs->deleteKey("c");
            if (f.throws) throw std::runtime_error("gave up");
        };
        if (f.throws)
            EXPECT_THROW(prefs->commitAsOne(batch), std::runtime_error);
        else
            prefs->commitAsOne(batch);
        EXPECT_EQ(prefs->getInt("a"), 10);
        EXPECT_FALSE(prefs->hasKey("b"));
        EXPECT_EQ(prefs->getInt("c"), 30);
        EXPECT_EQ(committed(path), "a=10\nc=30\n");
        // A refused statement leaves two lines in the log and commitAsOne returns normally. A
        // thrown exception leaves none, as the caller receives it instead.
        EXPECT_EQ(log.lines.size(), f.throws ? 0u : 2u);

        // The store carries on: the next batch commits.
        test::RawDb(path).exec("DROP TRIGGER IF EXISTS noB; DROP TRIGGER IF EXISTS keepC");
        prefs->commitAsOne([&] { prefs->setInt("b", 22); });
        EXPECT_EQ(committed(path), "a=10\nb=22\nc=30\n");
    }
}

// Where the file must be copied on after each change (a page's folder in the browser's storage), the store
// says when a commit has reached the file: after its set-up at open, each write, each batch once, and
// never for a change that failed or one kept only in memory.
TEST(SqlitePreferencesBatch, SaysWhenACommitHasReachedTheFile) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    LogLines log;
    int commits = 0;
    auto prefs = SqlitePreferences::open({.path = path, .log = log.sink(), .committed = [&commits] { ++commits; }});
    EXPECT_EQ(commits, 1) << "the fresh file's table";
    prefs->setInt("a", 1);
    prefs->deleteKey("a");
    prefs->deleteKey("never there");
    // One for the set-up, one for the write and one for the delete. Deleting a key that is not
    // there adds nothing.
    EXPECT_EQ(commits, 3);
    prefs->commitAsOne([&] {
        prefs->setInt("b", 2);
        prefs->setInt("c", 3);
    });
    EXPECT_EQ(commits, 4) << "a batch is one commit";
    test::RawDb(path).exec("CREATE TRIGGER noD BEFORE INSERT ON prefs WHEN NEW.key = 'd' BEGIN SELECT RAISE(ABORT, "
                           "'refused'); END");
    // The same refused write is tried alone and inside a batch; neither may call back.
    prefs->setInt("d", 4);
    prefs->commitAsOne([&] { prefs->setInt("d", 4); });
    EXPECT_EQ(commits, 4) << "refused changes reached nothing";

    int inMemory = 0;
    auto memory = SqlitePreferences::open({.log = log.sink(), .committed = [&inMemory] { ++inMemory; }});
    memory->setInt("a", 1);
    memory->commitAsOne([&] { memory->setInt("b", 2); });
    EXPECT_EQ(inMemory, 0);
}

// When what keeps the file gives out (a page's write-through refused), the store plays on in memory with
// what it has, says so once, and stops copying the file on: the menu then says progress is not saved.
TEST(SqlitePreferencesBatch, PlaysOnInMemoryOnceTheStorageBehindTheFileIsLost) {
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    LogLines log;
    int commits = 0;
    auto prefs = SqlitePreferences::open({.path = path, .log = log.sink(), .committed = [&commits] { ++commits; }});
    prefs->setInt("a", 1);
    ASSERT_EQ(commits, 2);
    ASSERT_TRUE(prefs->savesProgress());

    // Called by hand here, in place of whatever finds out that the storage has failed.
    prefs->storageLost("quota exceeded");
    EXPECT_FALSE(prefs->savesProgress());
    EXPECT_FALSE(prefs->persistent());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("stopped taking writes (quota exceeded)"), std::string::npos) << log.lines[0];
    prefs->setInt("b", 2);
    prefs->storageLost("again");
    EXPECT_EQ(prefs->getInt("a"), 1);
    EXPECT_EQ(prefs->getInt("b"), 2);
    EXPECT_EQ(commits, 2) << "nothing more to copy on";
    EXPECT_EQ(log.lines.size(), 1u);
    // The value written before the loss stays in the file; b=2 exists only in memory.
    EXPECT_EQ(committed(path), "a=1\n");

    auto memory = SqlitePreferences::open({.log = log.sink()});
    memory->storageLost("no file");
    EXPECT_TRUE(memory->savesProgress()) << "a store in memory by intent has nothing to lose";
}

TEST(SaturatingAdd, StopsAtTheEndsOfTheRange) {
    // Each row holds the two operands and the expected sum. INT32_MAX - 50 plus 100 would
    // overshoot by 50 and is held at the maximum, while INT32_MIN plus 100 shows that starting at
    // an end does not pin the result there.
    const std::int32_t cases[][3] = {
        {5, 100, 105},
        {INT32_MAX, 1, INT32_MAX},
        {INT32_MAX - 50, 100, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MIN + 10, -5000, INT32_MIN},
        {INT32_MIN, 100, INT32_MIN + 100},
        {-1, INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(saturatingAdd(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

} // namespace
} // namespace kd
