/*
 * Gives tests a direct SQLite connection, so they can read or change a database file without going
 * through the store's own code. The object owns the connection from constructor to destructor and
 * cannot be copied, which would close it twice. Failures to open, execute or query are thrown as
 * std::runtime_error.
 */
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace kd::test {

// A plain SQLite connection to a store's file, to look at what really reached the disk.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        // There is no create flag, so a missing file is an error rather than a new database.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // The text belongs to the connection, so it is copied before closing. A throwing
            // constructor never reaches the destructor, hence the close here.
            const std::string reason = sqlite3_errmsg(db_);
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path + ": " + reason);
        }
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* handle() const { return db_; }

    void exec(const std::string& sql) const {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string reason = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + reason);
        }
    }

    // The rows of a query, columns separated by '|' and rows ended by '\n', as the sqlite3 shell prints them.
    std::string rows(const std::string& sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
        std::string out;
        int rc = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
                out += column == 0 ? "" : "|";
                // A null column prints as the four letters NULL; otherwise the byte count keeps
                // embedded zero bytes.
                out.append(text ? text : "NULL",
                           text ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)) : 4);
            }
            out += '\n';
        }
        // Finalized before any throw: an open statement would make sqlite3_close refuse.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace kd::test
