/*
 * Sends each line to the enabled outputs, then stores it in a bounded queue that contains
 * searches.
 */
#include "engine/Log.h"

namespace kd {

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::write(const std::string& line) {
    if (echo_) {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (file_) {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    for (auto& sink : sinks_) sink(line);
    lines_.push_back(line);
    if (lines_.size() > kKeptLines) lines_.pop_front();
}

void Log::warning(const std::string& tag, const std::string& text) {
    ++warnings_;
    write(tag + ": warning: " + text);
}

bool Log::openFile(const std::string& path) {
    if (file_) std::fclose(file_);
    // Mode "w" empties an existing file. On failure file_ is null, so write skips it.
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

bool Log::contains(const std::string& fragment) const {
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace kd
