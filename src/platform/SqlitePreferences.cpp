#include "platform/SqlitePreferences.h"

#include "platform/StoreFiles.h"

#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

namespace kd {

// Why a store could not be opened, which decides what is done about it.
enum class SqlitePreferences::OpenFailure {
    None,
    // Damaged, not a database, or not ours: move it aside and start again.
    Broken,
    // Sound as far as anyone can tell, but it cannot be written now (read-only, full, failing, in use): leave
    // it alone.
    Unwritable,
};

// What the file holds under the name "prefs".
enum class SqlitePreferences::TableShape {
    Empty,   // nothing at all: a new store
    Ours,    // prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)
    Other,   // a prefs table with key and value columns, shaped otherwise
    Foreign, // something else, with no prefs table that could be read
};

namespace {

using ValueMap = std::map<std::string, std::int32_t, std::less<>>;

constexpr const char* kMemoryPath = ":memory:";
// Another program reading the file (a backup, the sqlite3 shell) may hold a lock for a moment.
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kColumns = "SELECT lower(name), upper(type), \"notnull\", pk FROM pragma_table_info('prefs')";
constexpr const char* kNotKept = "using an in-memory store, changes will not be kept";

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

const char* vfsOrDefault(const std::string& vfs) { return vfs.empty() ? nullptr : vfs.c_str(); }

std::string columnText(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

// Runs a statement of fixed text that yields at most one row and returns its first column ("" when no row).
std::optional<std::string> queryText(sqlite3* db, const char* sql, int& rc) {
    Statement st;
    rc = sqlite3_prepare_v2(db, sql, -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    rc = sqlite3_step(st.stmt);
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        return std::string();
    }
    if (rc != SQLITE_ROW) return std::nullopt;
    rc = SQLITE_OK;
    return columnText(st.stmt, 0);
}

// A stored value as the game's integer: an integer, or text that spells one (as a table whose value column is
// text keeps them), within 32 bits.
std::optional<std::int32_t> int32Value(sqlite3_stmt* st, int column) {
    long long value = 0;
    if (sqlite3_column_type(st, column) == SQLITE_INTEGER) {
        value = sqlite3_column_int64(st, column);
    } else if (sqlite3_column_type(st, column) == SQLITE_TEXT) {
        const std::string text = columnText(st, column);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Reads every row of the prefs table that holds a key and a 32-bit integer; `skipped` counts the others. Only
// something other than this store could have written those, and reading them back as a clipped or converted
// number would hand the game a value nobody stored.
int readRows(sqlite3* db, ValueMap& values, int& skipped) {
    Statement st;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st.stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        const std::optional<std::int32_t> value = int32Value(st.stmt, 1);
        if (sqlite3_column_type(st.stmt, 0) == SQLITE_NULL || !value) {
            ++skipped;
        } else {
            values.insert_or_assign(columnText(st.stmt, 0), *value);
        }
        rc = SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A write the file refuses by its own rules (a trigger or constraint that only another program could have put
// there) fails alone. Any other failure (a full disk, an I/O error, a lock held for good, a file gone read-only
// or damaged) says the file has stopped taking writes.
bool fileStoppedTakingWrites(int rc) { return (rc & 0xff) != SQLITE_CONSTRAINT; }

std::string leftOut(int skipped) {
    return skipped == 0 ? std::string()
                        : ", leaving out " + std::to_string(skipped) + " entries that are not 32-bit integers";
}

} // namespace

SqlitePreferences::SqlitePreferences(const SqlitePreferencesDef& def)
    : path_(def.path), log_(def.log), committed_(def.committed), vfs_(def.vfs), meantToKeep_(def.path != kMemoryPath) {}

SqlitePreferences::~SqlitePreferences() { closeDb(); }

SqlitePreferences::OpenFailure SqlitePreferences::classify(int rc) {
    // Only SQLite's own verdict marks a file as damaged; a lock, a full disk or a failing read say nothing about
    // what the file holds.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenFailure::Broken : OpenFailure::Unwritable;
}

std::string SqlitePreferences::defaultFileName() { return "prefs.sqlite3"; }

std::string SqlitePreferences::pathIn(std::string_view dataDir) {
    return (std::filesystem::path(dataDir) / defaultFileName()).string();
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::open(const SqlitePreferencesDef& def) {
    std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(def));
    if (def.path == kMemoryPath) {
        store->openInMemory();
    } else if (def.path.empty()) {
        store->openProblem_ = "there is no folder to keep it in";
        store->log(std::string("prefs: there is no folder to keep a store in; ") + kNotKept);
        store->openInMemory();
    } else {
        store->openFile(def.path);
        store->afterCommit();
    }
    return store;
}

void SqlitePreferences::openFile(const std::string& path) {
    const bool existed = storefiles::exists(path);
    std::string reason;
    switch (openAt(path, reason)) {
    case OpenFailure::None: return;
    case OpenFailure::Broken: recoverBroken(path, reason); return;
    case OpenFailure::Unwritable: break;
    }
    openProblem_ = reason;
    std::string readReason;
    if (!existed) {
        log("prefs: cannot create a store at " + path + " (" + reason + "); " + kNotKept);
    } else if (readOnlyCopy(path, readReason)) {
        log("prefs: store at " + path + " cannot be written (" + reason + "); it is left as it is and its " +
            std::to_string(cache_.size()) + " values are read into memory, changes will not be kept");
    } else {
        const std::string read = readReason == reason ? std::string() : "; reading it: " + readReason;
        log("prefs: cannot use the store at " + path + " (" + reason + read + "); it is left as it is, " + kNotKept);
    }
    openInMemory();
}

void SqlitePreferences::recoverBroken(const std::string& path, const std::string& reason) {
    const std::string failedCheck = "prefs: store at " + path + " failed its check (" + reason + ")";
    std::string moveReason;
    const std::optional<std::string> aside = storefiles::moveAside(path, moveReason);
    if (!aside) {
        openProblem_ = reason;
        log(failedCheck + " and could not be moved aside (" + moveReason + "); " + kNotKept);
        openInMemory();
        return;
    }
    std::string freshReason;
    if (openAt(path, freshReason) != OpenFailure::None) {
        openProblem_ = freshReason;
        log(failedCheck + "; moved it to " + *aside + ", but a fresh one could not be started (" + freshReason + "); " +
            kNotKept);
        openInMemory();
        return;
    }
    log(failedCheck + "; moved it to " + *aside + " and started a fresh one");
}

SqlitePreferences::OpenFailure SqlitePreferences::openAt(const std::string& path, std::string& reason) {
    closeDb();
    cache_.clear();
    const bool existed = storefiles::exists(path);
    if (!existed) {
        reason = storefiles::createPrivateFile(path);
        if (!reason.empty()) return OpenFailure::Unwritable;
    }
    const OpenFailure failure = openChecked(path, reason);
    if (failure != OpenFailure::None) {
        closeDb();
        cache_.clear();
        // A file made just now for a store that could not start holds nothing: leave the folder as it was.
        if (!existed) storefiles::removeIfEmpty(path);
    }
    return failure;
}

// Every step below reads or writes the file, so any failure is the file's, its folder's or a lock's.
SqlitePreferences::OpenFailure SqlitePreferences::openChecked(const std::string& path, std::string& reason) {
    const auto fail = [&](int rc) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return classify(rc);
    };
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, vfsOrDefault(vfs_));
    if (rc != SQLITE_OK) return fail(rc);
    // SQLite opens a file that it may not write for reading only, without an error. Asked before the first read,
    // which would make a -wal and -shm beside it that take its read-only mode and outlast the run.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return OpenFailure::Unwritable;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has passed its check, closing must not fold a -wal into it or delete the -wal: a file that
    // is moved aside keeps the bytes it was found with.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    const std::optional<std::string> check = queryText(db_, "PRAGMA quick_check", rc);
    if (!check) return fail(rc);
    if (*check != "ok") {
        reason = "quick_check: " + check->substr(0, check->find('\n'));
        return OpenFailure::Broken;
    }
    const TableShape shape = tableShape(rc);
    if (rc != SQLITE_OK) return fail(rc);
    if (shape == TableShape::Foreign) {
        reason = "a database of something else, with no prefs table of ours";
        return OpenFailure::Broken;
    }
    const std::optional<std::string> mode = queryText(db_, "PRAGMA journal_mode=WAL", rc);
    if (!mode) return fail(rc);
    if (*mode != "wal") {
        // Some file systems cannot share the WAL index; a rollback journal with full syncs is still safe.
        log("prefs: store at " + path + " cannot use a write-ahead journal (got " + *mode + "); carrying on with it");
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && shape == TableShape::Empty) rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Writing on into a table whose values come back as something else would lose every write.
    if (shape == TableShape::Other && !migrate(path, reason)) return OpenFailure::Unwritable;
    if (!prepareStatements(reason) || !loadCache(reason)) return classify(sqlite3_errcode(db_));
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    path_ = path;
    persistent_ = true;
    readFromFile_ = true;
    return OpenFailure::None;
}

SqlitePreferences::TableShape SqlitePreferences::tableShape(int& rc) const {
    const std::optional<std::string> objects = queryText(db_, "SELECT count(*) FROM sqlite_master", rc);
    if (!objects) return TableShape::Foreign;
    if (*objects == "0") return TableShape::Empty;
    const std::optional<std::string> tables =
        queryText(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = 'prefs'", rc);
    if (!tables || *tables == "0") return TableShape::Foreign;

    Statement st;
    rc = sqlite3_prepare_v2(db_, kColumns, -1, &st.stmt, nullptr);
    int columns = 0;
    bool key = false, value = false, exact = true;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        ++columns;
        const std::string name = columnText(st.stmt, 0);
        const std::string type = columnText(st.stmt, 1);
        const int notNull = sqlite3_column_int(st.stmt, 2);
        const int primaryKey = sqlite3_column_int(st.stmt, 3);
        key = key || name == "key";
        value = value || name == "value";
        if (name == "key")
            exact = exact && type == "TEXT" && primaryKey == 1;
        else if (name == "value")
            exact = exact && type == "INTEGER" && notNull == 1 && primaryKey == 0;
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) return TableShape::Foreign;
    rc = SQLITE_OK;
    if (!key || !value) return TableShape::Foreign;
    return exact && columns == 2 ? TableShape::Ours : TableShape::Other;
}

bool SqlitePreferences::migrate(const std::string& path, std::string& reason) {
    // The old table goes in the transaction below, so the file as it was is copied aside first.
    const std::string copy = storefiles::freeAsideName(path, "old-table");
    reason = storefiles::createPrivateFile(copy);
    if (!reason.empty()) return false;
    {
        Statement vacuum;
        if (sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &vacuum.stmt, nullptr) != SQLITE_OK ||
            sqlite3_bind_text(vacuum.stmt, 1, copy.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK ||
            sqlite3_step(vacuum.stmt) != SQLITE_DONE) {
            reason = std::string("cannot copy it aside: ") + sqlite3_errmsg(db_);
            // Only a copy that did not come out whole: the file itself is untouched.
            std::remove(copy.c_str());
            return false;
        }
    }
    ValueMap values;
    int skipped = 0;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = readRows(db_, values, skipped);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "DROP TABLE prefs", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    Statement insert;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, kUpsert, -1, &insert.stmt, nullptr);
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
        sqlite3_bind_text(insert.stmt, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert.stmt, 2, it->second);
        rc = sqlite3_step(insert.stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        sqlite3_reset(insert.stmt);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reason = std::string("cannot move its entries into a table of the right shape: ") + sqlite3_errmsg(db_);
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    log("prefs: store at " + path + " kept its values in a table of another shape; copied the file to " + copy +
        " and moved " + std::to_string(values.size()) + " entries into a table of the right shape" + leftOut(skipped));
    return true;
}

bool SqlitePreferences::readOnlyCopy(const std::string& path, std::string& reason) {
    // Without a -wal the main file is the whole store, and is read as a file that never changes: reading a WAL
    // store otherwise needs a -shm beside it, which a folder that cannot be written will not take and which
    // would stay behind. With a -wal, its committed writes must be read too.
    std::vector<std::pair<std::string, int>> ways;
    if (!storefiles::exists(path + "-wal"))
        ways.emplace_back(storefiles::immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    ways.emplace_back(path, SQLITE_OPEN_READONLY);
    for (const auto& [name, flags] : ways) {
        closeDb();
        ValueMap values;
        int skipped = 0;
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, vfsOrDefault(vfs_));
        std::optional<std::string> check;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            check = queryText(db_, "PRAGMA quick_check", rc);
        }
        TableShape shape = TableShape::Foreign;
        if (check && *check == "ok") shape = tableShape(rc);
        if (rc == SQLITE_OK && (shape == TableShape::Ours || shape == TableShape::Other))
            rc = readRows(db_, values, skipped);
        if (rc == SQLITE_OK && shape != TableShape::Foreign) {
            closeDb();
            cache_ = std::move(values);
            readFromFile_ = true;
            return true;
        }
        reason = check && *check != "ok" ? "quick_check: " + check->substr(0, check->find('\n'))
                 : shape == TableShape::Foreign && rc == SQLITE_OK ? "no prefs table of ours"
                 : db_                                             ? sqlite3_errmsg(db_)
                                                                   : sqlite3_errstr(rc);
    }
    closeDb();
    return false;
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
    int skipped = 0;
    if (readRows(db_, cache_, skipped) != SQLITE_OK) {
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
        if (batchDepth_ == 0) afterCommit();
    } else if (persistent_ && fileStoppedTakingWrites(rc)) {
        carryOnInMemory(error);
        setInt(key, value);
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
        if (batchDepth_ == 0) afterCommit();
    } else if (persistent_ && fileStoppedTakingWrites(rc)) {
        carryOnInMemory(error);
        deleteKey(key);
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
    if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        if (persistent_ && fileStoppedTakingWrites(rc)) {
            carryOnInMemory(sqlite3_errmsg(db_));
            commitAsOne(writes);
            return;
        }
        log(std::string("prefs: could not start a commit (") + sqlite3_errmsg(db_) +
            "); none of its changes are stored");
        return;
    }
    const auto before = cache_;
    const bool toFile = persistent_;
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
    // A write that found the file failing has let it go, with the batch's transaction: the batch's writes,
    // held in the cache, are this run's values.
    if (toFile && !persistent_) return;
    if (const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        if (persistent_ && fileStoppedTakingWrites(rc))
            carryOnInMemory(sqlite3_errmsg(db_));
        else
            undoBatch(before, sqlite3_errmsg(db_));
        return;
    }
    afterCommit();
}

void SqlitePreferences::storageLost(const std::string& why) {
    if (persistent_ && batchDepth_ == 0) carryOnInMemory(why);
}

void SqlitePreferences::afterCommit() const {
    if (persistent_ && committed_) committed_();
}

void SqlitePreferences::carryOnInMemory(const std::string& why) {
    // What the file has committed stays as it is; the open transaction, if any, must not reach it later.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    openProblem_ = why;
    log("prefs: store at " + path_ + " stopped taking writes (" + why + "); carrying on with its " +
        std::to_string(cache_.size()) + " values in memory, " + kNotKept);
    openInMemory();
}

void SqlitePreferences::undoBatch(const Values& before, const std::string& why) {
    // A failed COMMIT may already have ended the transaction; ROLLBACK then has nothing to do.
    if (db_ && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    cache_ = before;
    batchFailed_ = false;
    if (!why.empty())
        log("prefs: changes made together were not stored (" + why + "); every key keeps its earlier value");
}

} // namespace kd
