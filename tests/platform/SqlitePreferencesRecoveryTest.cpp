/*
 * Puts damaged, foreign and empty files where the store is expected, opens the store on them, and
 * checks what is left in the folder. A file that fails the check must be kept byte for byte under
 * a new name while a fresh, working store takes its place; an empty file simply becomes a store.
 * Most damage starts from the bytes of a real store, built once through SqlitePreferences and
 * filled through RawDb. Files moved aside are found by the shape of their name, so the helpers
 * here depend on that naming.
 */
#include "platform/SqlitePreferences.h"

#include "platform/RawDb.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace kd {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The same seed gives the same bytes on every run, so a failure can be repeated.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(rng() & 0xff);
    }
    return bytes;
}

// The bytes of a healthy store holding a few pages of entries, closed (so the WAL is folded into the file).
std::string healthyStoreBytes(const TempDir& dir) {
    const std::string path = dir.file("healthy.sqlite3");
    // Opening creates the file and its table, and reset closes it again before the raw connection
    // starts.
    SqlitePreferences::open({.path = path, .log = [](const std::string&) {}}).reset();
    {
        // One transaction instead of six hundred synced ones; the file is the store's all the same.
        test::RawDb raw(path);
        // The query counts i from 0 to 599, which makes 600 rows. No columns are named, so the
        // table must have exactly two, key first and value second.
        raw.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                 "INSERT INTO prefs SELECT 'shopItem-with-a-longer-name-' || i, i FROM n");
    }
    // Reading the last key back through the store proves it accepts rows written this way. The
    // temporary store closes at the end of the statement, before the bytes are read.
    EXPECT_EQ(SqlitePreferences::open({.path = path, .log = {}})->getInt("shopItem-with-a-longer-name-599"), 599);
    return test::readBytes(path);
}

// "prefs.sqlite3.broken-yyyymmdd-hhmmss", perhaps with "-N" after it (std::regex trips GCC 12's sanitizer build).
bool isAsideName(const std::string& name) {
    const std::string prefix = "prefs.sqlite3.broken-";
    // A 'd' stands for any digit and other characters for themselves.
    const std::string shape = "dddddddd-dddddd";
    // The length is checked first because the loop below indexes straight into the name.
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + shape.size()) {
        return false;
    }
    const auto matches = [&](std::size_t pos, char pattern) {
        const char c = name[pos];
        return pattern == 'd' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == pattern;
    };
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (!matches(prefix.size() + i, shape[i])) {
            return false;
        }
    }
    const std::string counter = name.substr(prefix.size() + shape.size());
    // Either nothing follows or a dash and at least one digit: "-1" passes, "-" and "-wal" do not.
    // That keeps a moved companion file from being counted as another broken store.
    return counter.empty() ||
           (counter.size() >= 2 && counter[0] == '-' &&
            std::all_of(counter.begin() + 1, counter.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The order of the result is whatever the folder iterator gives, so callers with several files
// must sort.
std::vector<fs::path> asideFiles(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (isAsideName(entry.path().filename().string())) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The bytes of a SQLite file made by `sql`, which is not a store of this game.
std::string foreignFileBytes(const char* sql) {
    TempDir scratch;
    const std::string path = scratch.file("other.db");
    // RawDb does not create files, so one must exist first; SQLite takes a file of zero bytes as
    // an empty database.
    test::writeBytes(path, "");
    // The temporary connection closes at the end of this line, so the file is complete when it is
    // read.
    test::RawDb(path).exec(sql);
    return test::readBytes(path);
}

struct Damage {
    const char* name;
    // Turns the bytes of a healthy store into the file that is found at start-up.
    std::string (*apply)(std::string healthy);
};

const Damage kDamages[] = {
    {"random bytes", [](std::string) { return randomBytes(8192, 1); }},
    {"truncated to half", [](std::string healthy) { return healthy.substr(0, healthy.size() / 2); }},
    {"truncated inside the first page", [](std::string healthy) { return healthy.substr(0, 1000); }},
    {"a middle page overwritten",
     [](std::string healthy) {
         const std::size_t page = 4096;
         // Whole-number division lands on the start of a page: 11 pages are 45056 bytes, 11 / 2
         // gives 5, and the overwrite begins at 20480. The header stays good, so the damage lies
         // deeper in the file.
         const std::size_t middle = healthy.size() / page / 2 * page;
         healthy.replace(middle, page, randomBytes(page, 2));
         return healthy;
     }},
    {"header damaged",
     [](std::string healthy) {
         // An SQLite header is 100 bytes long. Its first 16, the text naming the format, are kept,
         // and the other 84 are replaced, so the file still looks like a database at first glance.
         healthy.replace(16, 84, randomBytes(84, 3));
         return healthy;
     }},
    // Sound databases, but not ours: adopting them would write the game's keys into someone else's file.
    {"a database of something else",
     [](std::string) {
         return foreignFileBytes("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
     }},
    {"a view named prefs",
     [](std::string) {
         return foreignFileBytes("CREATE TABLE t(key TEXT, value INTEGER); CREATE VIEW prefs AS SELECT * FROM t");
     }},
    {"a prefs table without key and value",
     [](std::string) { return foreignFileBytes("CREATE TABLE prefs(name TEXT, points INTEGER)"); }},
};

class DamagedStore : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideIntactAndAFreshStoreStarts) {
    TempDir dir;
    // This leaves healthy.sqlite3 in the same folder, but its name does not have the shape
    // asideFiles looks for.
    const std::string damaged = GetParam().apply(healthyStoreBytes(dir));
    const std::string path = dir.file("prefs.sqlite3");
    test::writeBytes(path, damaged);

    std::vector<std::string> lines;
    auto prefs = SqlitePreferences::open({.path = path, .log = [&](const std::string& l) { lines.push_back(l); }});

    const std::vector<fs::path> aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    // Compared as a whole: a byte-wise diff of random data helps nobody.
    EXPECT_TRUE(test::readBytes(aside[0]) == damaged);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_EQ(line.rfind("prefs: store at " + path + " failed its check (", 0), 0u) << line;
    EXPECT_NE(line.find("; moved it to " + aside[0].string() + " and started a fresh one"), std::string::npos) << line;

    EXPECT_TRUE(prefs->persistent());
    // An entry of the healthy store must be absent, which shows the new store did not salvage rows
    // from the damaged one.
    EXPECT_FALSE(prefs->hasKey("shopItem-with-a-longer-name-0"));
    prefs->setInt("coins", 77);
    // The store is closed and opened again so that the value has to come from the disk. Silence
    // and a single file aside then show that the fresh store passes its own check.
    prefs.reset();
    lines.clear();
    prefs = SqlitePreferences::open({.path = path, .log = [&](const std::string& l) { lines.push_back(l); }});
    EXPECT_EQ(prefs->getInt("coins"), 77);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(asideFiles(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "random bytes" becomes "random_bytes". Two damages must
                             // not end up with the same name.
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(SqlitePreferencesRecovery, CompanionFilesMoveWithTheBrokenFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    const std::string wal = randomBytes(5000, 4);
    test::writeBytes(path, randomBytes(4096, 5));
    test::writeBytes(path + "-wal", wal);

    auto prefs = SqlitePreferences::open({.path = path, .log = [](const std::string&) {}});
    const std::vector<fs::path> aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    // SQLite finds a write-ahead log by adding "-wal" to the database's name, so the log must take
    // the new name too or the pair would be separated.
    EXPECT_TRUE(test::readBytes(aside[0].string() + "-wal") == wal);
    prefs->setInt("coins", 5);
    EXPECT_EQ(prefs->getInt("coins"), 5);
    // The store is still open, so this second connection sees the value only if it was really
    // committed.
    EXPECT_EQ(test::RawDb(path).rows("SELECT value FROM prefs WHERE key = 'coins'"), "5\n");
}

// Two failures in the same second must not overwrite the first file moved aside.
TEST(SqlitePreferencesRecovery, RepeatedRecoveriesKeepEveryBrokenFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    std::vector<std::string> contents;
    for (unsigned round = 0; round < 3; ++round) {
        // Seeds 10, 11 and 12 make three different files, so a lost or doubled one shows up.
        contents.push_back(randomBytes(4096, 10 + round));
        test::writeBytes(path, contents.back());
        // The temporary store closes at once, and the next round writes its broken bytes over the
        // fresh file left here.
        SqlitePreferences::open({.path = path, .log = [](const std::string&) {}});
    }
    std::vector<std::string> found;
    for (const fs::path& aside : asideFiles(dir)) {
        found.push_back(test::readBytes(aside));
    }
    // Neither folder order nor the names need follow the rounds, so both lists are sorted;
    // comparing them whole also checks that there are three.
    std::sort(found.begin(), found.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_TRUE(found == contents);
}

TEST(SqlitePreferencesRecovery, EmptyFileIsAFreshStoreNotABrokenOne) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    test::writeBytes(path, "");
    std::vector<std::string> lines;
    auto prefs = SqlitePreferences::open({.path = path, .log = [&](const std::string& l) { lines.push_back(l); }});
    prefs->setInt("coins", 1);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(asideFiles(dir).empty());
    EXPECT_TRUE(prefs->persistent());
}

} // namespace
} // namespace kd
