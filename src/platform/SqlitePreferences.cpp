#include "platform/SqlitePreferences.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kd {

// Why a store could not be opened, which decides what is done about it.
enum class SqlitePreferences::OpenFailure {
    None,
    // The file is there but is not a sound database: move it aside and start again.
    Broken,
    // Another connection holds the file: leave it alone, it is probably fine.
    InUse,
    // No file can be created there at all.
    Unusable,
};

namespace {

constexpr const char* kMemoryPath = ":memory:";
// Another program reading the file (a backup, the sqlite3 shell) may hold a lock for a moment.
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kNotKept = "using an in-memory store, changes will not be kept";
// SQLite keeps these beside the main file while it is open; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string errnoText(int err) { return std::strerror(err); }

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// SQLite would create a missing file with the process umask; create it first so it is private (the -wal and -shm
// files then take the same mode from it).
bool createPrivateFile(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) {
            return true;
        }
        reason = errnoText(errno);
        return false;
    }
    // The umask may have stripped bits that the owner needs.
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

// Runs a statement of fixed text that yields at most one row and returns its first column ("" when no row).
std::optional<std::string> queryText(sqlite3* db, const char* sql, int& rc) {
    Statement st;
    rc = sqlite3_prepare_v2(db, sql, -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) {
        return std::nullopt;
    }
    rc = sqlite3_step(st.stmt);
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        return std::string();
    }
    if (rc != SQLITE_ROW) {
        return std::nullopt;
    }
    rc = SQLITE_OK;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
    return std::string(text ? text : "");
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

// A name beside `path` that neither the main file nor its companions would overwrite.
std::string freeAsideName(const std::string& path) {
    const std::string base = path + ".broken-" + utcStamp();
    for (int counter = 1;; ++counter) {
        const std::string candidate = counter == 1 ? base : base + "-" + std::to_string(counter);
        bool taken = exists(candidate);
        for (const char* suffix : kCompanionSuffixes) {
            taken = taken || exists(candidate + suffix);
        }
        if (!taken) {
            return candidate;
        }
    }
}

// Renames the file and its companions; never deletes anything. A stale -wal left behind would be replayed into
// the fresh store, so failing to move one counts as failing.
std::optional<std::string> moveAside(const std::string& path, std::string& reason) {
    const std::string aside = freeAsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        reason = errnoText(errno);
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (std::rename((path + suffix).c_str(), (aside + suffix).c_str()) != 0 && errno != ENOENT) {
            reason = std::string(suffix) + ": " + errnoText(errno);
            return std::nullopt;
        }
    }
    return aside;
}

} // namespace

SqlitePreferences::SqlitePreferences(std::string path, std::function<void(const std::string&)> log)
    : path_(std::move(path)), log_(std::move(log)) {}

SqlitePreferences::~SqlitePreferences() { closeDb(); }

SqlitePreferences::OpenFailure SqlitePreferences::classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? OpenFailure::InUse : OpenFailure::Broken;
}

std::string SqlitePreferences::defaultFileName() { return "prefs.sqlite3"; }

std::string SqlitePreferences::pathIn(std::string_view dataDir) {
    return (std::filesystem::path(dataDir) / defaultFileName()).string();
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::open(const SqlitePreferencesDef& def) {
    std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(def.path, def.log));
    const std::string& path = def.path;
    if (path.empty() || path == kMemoryPath) {
        store->openInMemory();
        return store;
    }

    std::string reason;
    const OpenFailure failure = store->openAt(path, reason);
    switch (failure) {
    case OpenFailure::None: return store;
    case OpenFailure::InUse:
        store->log("prefs: store at " + path + " is in use by another program (" + reason + "); " + kNotKept);
        store->openInMemory();
        return store;
    case OpenFailure::Unusable:
        store->log("prefs: cannot create a store at " + path + " (" + reason + "); " + kNotKept);
        store->openInMemory();
        return store;
    case OpenFailure::Broken: break;
    }

    const std::string failedCheck = "prefs: store at " + path + " failed its check (" + reason + ")";
    std::string moveReason;
    const std::optional<std::string> aside = moveAside(path, moveReason);
    if (!aside) {
        store->log(failedCheck + " and could not be moved aside (" + moveReason + "); " + kNotKept);
        store->openInMemory();
        return store;
    }
    std::string freshReason;
    if (store->openAt(path, freshReason) != OpenFailure::None) {
        store->log(failedCheck + "; moved it to " + *aside + ", but a fresh one could not be started (" + freshReason +
                   "); " + kNotKept);
        store->openInMemory();
        return store;
    }
    store->log(failedCheck + "; moved it to " + *aside + " and started a fresh one");
    return store;
}

SqlitePreferences::OpenFailure SqlitePreferences::openAt(const std::string& path, std::string& reason) {
    closeDb();
    if (!createPrivateFile(path, reason)) {
        return OpenFailure::Unusable;
    }
    // Every step below reads or writes the file, so any failure is the file's (or a lock's).
    const auto fail = [&](int rc) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDb();
        return classify(rc);
    };
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has passed its check, closing must not fold a -wal into it or delete the -wal: a file that
    // is moved aside keeps the bytes it was found with.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    const std::optional<std::string> check = queryText(db_, "PRAGMA quick_check", rc);
    if (!check) {
        return fail(rc);
    }
    if (*check != "ok") {
        reason = "quick_check: " + check->substr(0, check->find('\n'));
        closeDb();
        return OpenFailure::Broken;
    }
    const std::optional<std::string> mode = queryText(db_, "PRAGMA journal_mode=WAL", rc);
    if (!mode) {
        return fail(rc);
    }
    if (*mode != "wal") {
        // Some file systems cannot share the WAL index; a rollback journal with full syncs is still safe.
        log("prefs: store at " + path + " cannot use a write-ahead journal (got " + *mode + "); carrying on with it");
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    if (!prepareStatements(reason) || !loadCache(reason)) {
        const int code = sqlite3_errcode(db_);
        closeDb();
        return classify(code);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    path_ = path;
    persistent_ = true;
    return OpenFailure::None;
}

bool SqlitePreferences::prepareStatements(std::string& reason) {
    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, kErase, -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool SqlitePreferences::loadCache(std::string& reason) {
    cache_.clear();
    Statement st;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &st.stmt, nullptr);
    int skipped = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        const int keyBytes = sqlite3_column_bytes(st.stmt, 0);
        const sqlite3_int64 value = sqlite3_column_int64(st.stmt, 1);
        // Only something other than this store could have written these; reading them back as a clipped or
        // converted number would hand the game a value nobody stored.
        if (key == nullptr || sqlite3_column_type(st.stmt, 1) != SQLITE_INTEGER || value < INT32_MIN ||
            value > INT32_MAX) {
            ++skipped;
        } else {
            cache_.insert_or_assign(std::string(key, static_cast<std::size_t>(keyBytes)),
                                    static_cast<std::int32_t>(value));
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db_);
        cache_.clear();
        return false;
    }
    if (skipped > 0) {
        log("prefs: ignored " + std::to_string(skipped) + " entries of " + path_ +
            " whose values are not 32-bit integers");
    }
    return true;
}

void SqlitePreferences::openInMemory() {
    closeDb();
    cache_.clear();
    path_ = kMemoryPath;
    persistent_ = false;
    std::string reason;
    if (sqlite3_open_v2(kMemoryPath, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK && prepareStatements(reason)) {
        return;
    }
    reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    closeDb();
    // Without even an in-memory database the cache alone still lets the game run this session.
    log("prefs: cannot open an in-memory database (" + reason + "); keeping values in the cache only");
}

void SqlitePreferences::closeDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqlitePreferences::log(const std::string& line) const {
    if (log_) {
        log_(line);
    } else {
        std::cerr << line << '\n';
    }
}

std::int32_t SqlitePreferences::getInt(std::string_view key, std::int32_t fallback) const {
    const auto found = cache_.find(key);
    return found == cache_.end() ? fallback : found->second;
}

bool SqlitePreferences::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

void SqlitePreferences::setInt(std::string_view key, std::int32_t value) {
    if (db_ == nullptr) {
        cache_.insert_or_assign(std::string(key), value);
        return;
    }
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        log("prefs: refused a key of " + std::to_string(key.size()) + " bytes");
        return;
    }
    // An empty view may have a null data pointer, which SQLite would bind as NULL rather than "".
    sqlite3_bind_text(upsert_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 2, value);
    const int rc = sqlite3_step(upsert_);
    const std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    // In autocommit mode SQLITE_DONE means the transaction is committed and synced; only then is it the value.
    // Inside a batch it is the value until the batch is undone.
    if (rc == SQLITE_DONE) {
        cache_.insert_or_assign(std::string(key), value);
    } else {
        batchFailed_ = batchDepth_ > 0;
        log("prefs: could not store " + std::string(key) + " (" + error + "); it keeps its earlier value");
    }
}

void SqlitePreferences::deleteKey(std::string_view key) {
    const auto found = cache_.find(key);
    // The cache mirrors the table, so an absent key needs no transaction.
    if (found == cache_.end()) {
        return;
    }
    if (db_ == nullptr) {
        cache_.erase(found);
        return;
    }
    sqlite3_bind_text(erase_, 1, found->first.c_str(), static_cast<int>(found->first.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(erase_);
    const std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(erase_);
    sqlite3_clear_bindings(erase_);
    if (rc == SQLITE_DONE) {
        cache_.erase(found);
    } else {
        batchFailed_ = batchDepth_ > 0;
        log("prefs: could not delete " + std::string(key) + " (" + error + "); it keeps its value");
    }
}

void SqlitePreferences::commitAsOne(const std::function<void()>& writes) {
    if (batchDepth_ > 0 || db_ == nullptr) {
        ++batchDepth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{batchDepth_};
        writes();
        return;
    }
    // IMMEDIATE takes the write lock now, so a busy file fails here rather than halfway through the writes.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log(std::string("prefs: could not start a commit (") + sqlite3_errmsg(db_) +
            "); none of its changes are stored");
        return;
    }
    const auto before = cache_;
    batchDepth_ = 1;
    batchFailed_ = false;
    try {
        writes();
    } catch (...) {
        batchDepth_ = 0;
        undoBatch(before, "");
        throw;
    }
    batchDepth_ = 0;
    if (batchFailed_) {
        undoBatch(before, "one of them failed");
        return;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) undoBatch(before, sqlite3_errmsg(db_));
}

void SqlitePreferences::undoBatch(const std::map<std::string, std::int32_t, std::less<>>& before,
                                  const std::string& why) {
    // A failed COMMIT may already have ended the transaction; ROLLBACK then has nothing to do.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    cache_ = before;
    batchFailed_ = false;
    if (!why.empty())
        log("prefs: changes made together were not stored (" + why + "); every key keeps its earlier value");
}

} // namespace kd
