#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kd {

// The engine log: one line per call, to standard output, an optional file and any extra sinks.
// Recent lines are kept in memory so tests and the smoke run can read them back.
class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void write(const std::string& line);
    // Lines that a healthy run never writes; the smoke run fails on any of them.
    void warning(const std::string& tag, const std::string& text);

    // Also append every line to `path`; false when the file cannot be opened.
    bool openFile(const std::string& path);
    void setEcho(bool toStdout) { echo_ = toStdout; }
    void addSink(std::function<void(const std::string&)> sink) { sinks_.push_back(std::move(sink)); }

    // Up to the last kKeptLines lines, oldest first.
    const std::deque<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    int warningCount() const { return warnings_; }

    // A test reads back a few matches at most (a match writes about ninety lines); keeping more would only
    // grow a long session's memory: four thousand lines as long as a match's hold about 0.45 MB, reached
    // only after some forty matches.
    static constexpr std::size_t kKeptLines = 1024;

private:
    std::deque<std::string> lines_;
    std::vector<std::function<void(const std::string&)>> sinks_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
    int warnings_ = 0;
};

} // namespace kd
