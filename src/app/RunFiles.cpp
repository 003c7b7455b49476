#include "app/RunFiles.h"

#include "core/Printable.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace kd {

namespace {

namespace fs = std::filesystem;

// A folder path without the trailing separator that lexically_normal() leaves on "a/b/".
fs::path folderPath(const std::string& dir) {
    fs::path path = fs::path(dir).lexically_normal();
    if (path.filename().empty() && path.has_parent_path() && path != path.root_path()) path = path.parent_path();
    return path;
}

// "" when files can be made in `folder`.
std::string writableFolder(const fs::path& folder) {
    const std::string name = folder.empty() ? "." : folder.string();
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0)
        return "no folder " + inQuotes(name, kWholeText) + " (" + std::strerror(errno) + ")";
    if (!S_ISDIR(st.st_mode)) return inQuotes(name, kWholeText) + " is not a folder";
    if (::access(name.c_str(), W_OK | X_OK) != 0)
        return inQuotes(name, kWholeText) + " cannot be written (" + std::strerror(errno) + ")";
    return {};
}

// "" when a file can be written at `path` without making any folder.
std::string writableFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        return ::access(path.c_str(), W_OK) == 0 ? std::string() : std::string(std::strerror(errno));
    }
    if (errno != ENOENT) return std::strerror(errno);
    return writableFolder(fs::path(path).parent_path());
}

// "" when `dir` is a folder, or can be made: the nearest part of it that is there is a folder that may be
// written. Whether the store in it can be used is the store's to find out.
std::string usableDataFolder(const std::string& dir) {
    const fs::path path = folderPath(dir);
    std::error_code ec;
    if (fs::is_directory(path, ec)) return {};
    if (fs::exists(path, ec)) return "it is not a folder";
    fs::path above = path.parent_path();
    while (!above.empty() && !fs::exists(above, ec)) above = above.parent_path();
    return writableFolder(above);
}

} // namespace

std::string checkRunFiles(const Options& o) {
    const auto check = [](const std::string& option, const std::string& path) {
        const std::string why = writableFile(path);
        return why.empty() ? why : option + " " + inQuotes(path, kWholeText) + ": cannot write (" + why + ")";
    };
    std::string error;
    if (o.logPath) error = check("--log", *o.logPath);
    if (error.empty() && o.recordPath) error = check("--record", *o.recordPath);
    if (error.empty() && o.audioOutPath) error = check("--audio-out", *o.audioOutPath);
    if (error.empty() && o.frameTimesPath) error = check("--frame-times", *o.frameTimesPath);
    for (const auto* list : {&o.screenshots, &o.dumps})
        for (const FrameOutput& out : *list)
            if (error.empty()) error = check(list == &o.screenshots ? "--screenshot" : "--dump", out.path);
    if (error.empty() && o.dataDir)
        if (const std::string why = usableDataFolder(*o.dataDir); !why.empty())
            error = "--data-dir " + inQuotes(*o.dataDir, kWholeText) + ": cannot keep the player's data there (" + why +
                    ")";
    return error;
}

std::string MadeFolder::make(const std::string& dir) {
    const fs::path path = folderPath(dir);
    std::error_code ec;
    if (fs::is_directory(path, ec)) return {};
    if (fs::exists(path, ec)) return "it is not a folder";
    std::vector<fs::path> missing;
    for (fs::path p = path; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) missing.insert(missing.begin(), p);
    for (const fs::path& p : missing) {
        // The player's coin balance lives in the last one: nobody else on the machine needs to read it.
        const mode_t mode = p == path ? 0700 : 0777;
        if (::mkdir(p.c_str(), mode) != 0 && errno != EEXIST) return std::strerror(errno);
        made_.push_back(p);
    }
    return {};
}

void MadeFolder::undo() {
    std::error_code ignored;
    for (auto it = made_.rbegin(); it != made_.rend(); ++it)
        if (fs::is_empty(*it, ignored)) fs::remove(*it, ignored);
    made_.clear();
}

} // namespace kd
