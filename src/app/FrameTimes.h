#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace kd {

// `--frame-times FILE`: the wall-clock moment each frame was shown (in a window, just after its present;
// headless, once it has run), one line a frame, and a summary for the log at the end of the run.
class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;

    // Creates or empties `path` and writes its header; "" or why not. Times count from `start`, the moment
    // the program began.
    std::string open(const std::string& path, Clock::time_point start);
    bool isOpen() const { return out_.is_open(); }
    // Notes that `frame` has just been shown.
    void shown(long frame);
    // "kickdisc: N frames shown, the first after T ms; then p50 … ms, p99 … ms, longest … ms (frame F)".
    std::string summary() const;
    // Flushes and closes the file; false when any of it could not be written.
    bool close();

private:
    std::ofstream out_;
    Clock::time_point start_{};
    Clock::time_point last_{};
    long shownCount_ = 0;
    long firstFrame_ = 0;
    double firstMs_ = 0.0;
    // Each frame after the first, in milliseconds from the one before: the first frame's time is the
    // start-up's, not a frame's.
    std::vector<float> frameMs_;
};

} // namespace kd
