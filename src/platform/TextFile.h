#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kd {

// Text files that a tester or tool names on the command line (an input script, the ad settings): read whole,
// within a bound, so that no path (a device, a folder, a pipe) can make the program eat memory, hang or take
// an unreadable file for an empty one.
struct TextFileDef {
    std::size_t maxBytes = std::size_t{1} << 20;
    // Only a regular file will do: a pipe, a device or a folder is refused before anything is read, and the
    // open never waits for a pipe's writer.
    bool regularOnly = false;
};

struct TextFileRead {
    std::string text;  // the file's bytes, a UTF-8 byte-order mark at the start left out
    std::string error; // why it cannot be read ("No such file or directory", "it is larger than 1 MiB"); "" when read
};

TextFileRead readTextFile(const std::string& path, const TextFileDef& def);

// The lines of a text, split at '\n' and numbered from 1. A line may be at most kMaxBytes long, so a message
// that quotes one stays readable and nothing is made of a line no person wrote.
class TextLines {
public:
    static constexpr std::size_t kMaxBytes = 4096;

    explicit TextLines(std::string_view text) : rest_(text) {}
    // Moves to the next line; false once there is none.
    bool next();
    std::string_view line() const { return line_; }
    long number() const { return number_; }
    // What is wrong with the line's length ("the line is longer than 4096 bytes"), or "".
    std::string tooLong() const;

private:
    std::string_view rest_;
    std::string_view line_;
    long number_ = 0;
};

} // namespace kd
