#pragma once

// The file-system side of the preferences store: its private files, the names that damaged or replaced
// files are kept under, and the address that opens a file for reading only. Nothing here deletes a file
// that holds data.

#include <optional>
#include <string>

namespace kd::storefiles {

// True when something (a file, a folder, a link) is at `path`.
bool exists(const std::string& path);
// Creates an empty file only its owner can read and write, unless one is there; "" or why it failed.
std::string createPrivateFile(const std::string& path);
// Removes the file at `path` and its -wal and -shm, each only if it is empty: what a failed first open
// leaves behind.
void removeIfEmpty(const std::string& path);
// A name beside `path`, "PATH.LABEL-yyyymmdd-hhmmss" (with "-N" added when taken), that neither the file
// nor its companions would overwrite.
std::string freeAsideName(const std::string& path, const std::string& label);
// Renames the file and its companions to a free "PATH.broken-…" name; the new name, or empty with `reason`.
std::optional<std::string> moveAside(const std::string& path, std::string& reason);
// The SQLite URI that opens `path` as a file nobody changes, so no -shm has to be made beside it.
std::string immutableUri(const std::string& path);

} // namespace kd::storefiles
