#pragma once

#include "core/Preferences.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kd {

struct SqlitePreferencesDef {
    // File of the store, or ":memory:" for a store that lives only as long as the object (tests). Empty when
    // there is no place for a file: the store lives in memory and says that progress is not saved.
    std::string path = ":memory:";
    // Receives the store's tagged log lines ("prefs: …"); standard error when empty.
    std::function<void(const std::string&)> log{};
    // Called after every commit that reached the file (the store's own set-up at open included), e.g. to
    // copy the file on to storage of the platform's own; empty for none.
    std::function<void()> committed{};
    // The SQLite VFS to open the file through; empty for the platform's own.
    std::string vfs{};
};

// The preferences store on SQLite: one table, WAL journal, every write its own committed transaction, reads
// served from a cache loaded once at open. Only this object writes the file while it is open. Not thread-safe:
// the game calls it from its main thread.
class SqlitePreferences final : public Preferences {
public:
    // Opens (or creates, mode 0600) the store at `def.path`. Never returns null; whatever happens, one log line
    // says so:
    // - a file that SQLite reports as damaged or not a database, that fails its check, or that holds no
    //   "prefs" table of ours is moved aside and a fresh store started;
    // - a "prefs" table of another shape has its integer rows moved into one of ours, in one transaction,
    //   after a copy of the file is put aside;
    // - a sound file that cannot be written (read-only, no permission, full disk, I/O error, in use) is left
    //   as it is: its values are read into a store that lives in memory.
    static std::unique_ptr<SqlitePreferences> open(const SqlitePreferencesDef& def);
    // "prefs.sqlite3": the store's file name inside the data folder.
    static std::string defaultFileName();
    // The store's file inside `dataDir`.
    static std::string pathIn(std::string_view dataDir);

    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    // Writes that fail because the file has stopped taking them (a full disk, an I/O error, a lock that is not
    // let go, a file gone read-only) do not lose the player's gain: the store lets the file go, keeps what it
    // had committed there, logs one line and carries on in memory for the rest of the run, as a file that
    // could not be written at open does; savesProgress() then turns false. A write that the file's own rules
    // refuse (a trigger or constraint of another program's) fails alone, as below.
    using Preferences::getInt;
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    // On a refused write the key keeps its earlier value (and a line is logged).
    void setInt(std::string_view key, std::int32_t value) override;
    bool hasKey(std::string_view key) const override;
    // On a refused deletion the key stays (and a line is logged).
    void deleteKey(std::string_view key) override;
    // One transaction around `writes`; if any of them is refused, the cache is put back as it was. If the file
    // stops taking writes on the way, none of them reach it and all of them are kept in memory.
    void commitAsOne(const std::function<void()>& writes) override;
    bool savesProgress() const override { return persistent_ || !meantToKeep_; }
    // What keeps the file has stopped keeping it (a page's copy in the browser's storage could not be
    // written): carries on in memory as when the file stops taking writes, with one line saying `why`.
    // Nothing happens when the store is not on a file.
    void storageLost(const std::string& why);

    // False when writes last only as long as this object (":memory:", or a file that could not be kept).
    bool persistent() const { return persistent_; }
    // True when the values came from the file, whether or not changes can be written back to it.
    bool readFromFile() const { return readFromFile_; }
    // Why the file at the asked-for path is not (or no longer) in use as the store; empty when it is.
    const std::string& openProblem() const { return openProblem_; }
    // The file behind the store; ":memory:" when it has none.
    const std::string& path() const { return path_; }

private:
    enum class OpenFailure;
    enum class TableShape;
    using Values = std::map<std::string, std::int32_t, std::less<>>;

    explicit SqlitePreferences(const SqlitePreferencesDef& def);

    static OpenFailure classify(int sqliteCode);
    void openFile(const std::string& path);
    void recoverBroken(const std::string& path, const std::string& reason);
    OpenFailure openAt(const std::string& path, std::string& reason);
    OpenFailure openChecked(const std::string& path, std::string& reason);
    TableShape tableShape(int& rc) const;
    bool migrate(const std::string& path, std::string& reason);
    bool readOnlyCopy(const std::string& path, std::string& reason);
    bool prepareStatements(std::string& reason);
    bool loadCache(std::string& reason);
    void openInMemory();
    // The file has stopped taking writes: lets it go and carries on in memory with the cache as it stands.
    void carryOnInMemory(const std::string& why);
    void closeDb();
    void log(const std::string& line) const;
    // A write of ours has been committed: tells `committed_` when it reached the file.
    void afterCommit() const;
    void undoBatch(const Values& before, const std::string& why);

    std::string path_;
    std::function<void(const std::string&)> log_;
    std::function<void()> committed_;
    std::string vfs_;
    // The path asked for names a file, so its values are meant to outlast the run.
    bool meantToKeep_ = false;
    bool persistent_ = false;
    bool readFromFile_ = false;
    std::string openProblem_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    // Mirrors the table: a key is here exactly when its row is committed (or written in the open batch).
    Values cache_;
    // How deep inside commitAsOne the caller is, and whether a write of the open batch has failed.
    int batchDepth_ = 0;
    bool batchFailed_ = false;
};

} // namespace kd
