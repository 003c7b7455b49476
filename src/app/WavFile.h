#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kd {

// A mono 16-bit PCM .wav written as the samples come: the header's sizes are filled in on close().
class WavFile {
public:
    // Creates or empties `path` and writes a header for `rate` samples a second; "" or why not.
    std::string open(const std::string& path, int rate);
    bool isOpen() const { return out_.is_open(); }
    void append(const std::vector<std::int16_t>& samples);
    // Seconds of sound written so far.
    double seconds() const { return rate_ > 0 ? static_cast<double>(samples_) / rate_ : 0.0; }
    // Fills in the sizes and closes the file; false when any of it could not be written.
    bool close();

private:
    std::ofstream out_;
    int rate_ = 0;
    std::uint64_t samples_ = 0;
};

} // namespace kd
