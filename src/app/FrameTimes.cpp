/*
 * Logs when each frame was shown and sums up the gaps between frames. open sets the zero point,
 * each call of shown writes a line and measures from the call before, and summary reads the gaps
 * gathered so far.
 */
#include "app/FrameTimes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace kd {

namespace {

double msBetween(FrameTimes::Clock::time_point from, FrameTimes::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The value below which `share` of the sorted values lie (nearest rank).
float percentile(const std::vector<float>& sorted, double share) {
    // For 10 values, share 0.5 gives rank 5 (index 4) and 0.99 gives rank 10 (index 9). The list
    // must not be empty, or the clamp's bounds would cross.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

std::string FrameTimes::open(const std::string& path, Clock::time_point start) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return std::strerror(errno);
    // last_ starts at the program's start, so the first gap is the start-up time.
    start_ = last_ = start;
    out_ << "# frame, ms since the program started, ms since the frame before\n";
    return {};
}

void FrameTimes::shown(long frame) {
    const Clock::time_point now = Clock::now();
    const double since = msBetween(last_, now);
    if (shownCount_++ == 0) {
        firstMs_ = since;
        firstFrame_ = frame;
    } else {
        frameMs_.push_back(static_cast<float>(since));
    }
    last_ = now;
    out_ << fmt::format("{} {:.3f} {:.3f}\n", frame, msBetween(start_, now), since);
}

std::string FrameTimes::summary() const {
    if (shownCount_ == 0) return "kickdisc: no frame shown";
    std::string line = fmt::format("kickdisc: {} frames shown, the first after {:.1f} ms", shownCount_, firstMs_);
    if (frameMs_.empty()) return line;
    // A sorted copy: frameMs_ must stay in frame order, as the position of the longest gap gives
    // its frame number. Entry 0 belongs to the frame after firstFrame_, hence the + 1.
    std::vector<float> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    const auto longest = std::max_element(frameMs_.begin(), frameMs_.end());
    return line + fmt::format("; then p50 {:.2f} ms, p99 {:.2f} ms, longest {:.2f} ms (frame {})",
                              percentile(sorted, 0.5), percentile(sorted, 0.99), *longest,
                              firstFrame_ + (longest - frameMs_.begin()) + 1);
}

bool FrameTimes::close() {
    out_.close();
    return !out_.fail();
}

} // namespace kd
