#include "app/WavFile.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace kd {

namespace {

// RIFF is little-endian whatever the machine.
void put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
}

void header(std::ofstream& out, int rate, std::uint32_t dataBytes) {
    out.write("RIFF", 4);
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4); // the size of the format block
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // one channel
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate) * 2, 4); // bytes a second
    put(out, 2, 2);                                    // bytes a sample
    put(out, 16, 2);                                   // bits a sample
    out.write("data", 4);
    put(out, dataBytes, 4);
}

// A RIFF file counts its size in 32 bits: past that the sound is cut (over 13 hours at 44.1 kHz).
constexpr std::uint64_t kMaxSamples = (std::numeric_limits<std::uint32_t>::max() - 36) / 2;

} // namespace

std::string WavFile::open(const std::string& path, int rate) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return std::strerror(errno);
    rate_ = rate;
    samples_ = 0;
    header(out_, rate_, 0);
    return out_ ? std::string() : std::strerror(errno);
}

void WavFile::append(const std::vector<std::int16_t>& samples) {
    if (!out_.is_open()) return;
    for (const std::int16_t s : samples) {
        if (samples_ >= kMaxSamples) return;
        put(out_, static_cast<std::uint16_t>(s), 2);
        ++samples_;
    }
}

bool WavFile::close() {
    if (!out_.is_open()) return true;
    out_.seekp(0);
    header(out_, rate_, static_cast<std::uint32_t>(samples_ * 2));
    out_.close();
    return !out_.fail();
}

} // namespace kd
