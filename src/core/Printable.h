#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kd {

// For printable() and inQuotes(): no limit, as for a path the reader needs whole.
inline constexpr std::size_t kWholeText = std::string_view::npos;

// `text` made fit for one line of a message or a log: control characters (a newline, a NUL) written as \xNN,
// and at most `maxBytes` bytes of it, cut between characters with "..." marking the cut.
inline std::string printable(std::string_view text, std::size_t maxBytes = kWholeText) {
    constexpr const char* kHex = "0123456789abcdef";
    bool cut = false;
    if (text.size() > maxBytes) {
        std::size_t end = maxBytes;
        // Back to the first byte of a UTF-8 sequence, so no character is left in halves.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
        text = text.substr(0, end);
        cut = true;
    }
    std::string out;
    out.reserve(text.size() + 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xf]);
        } else {
            out.append(1, c);
        }
    }
    if (cut) out.append("...");
    return out;
}

// printable(text) between single quotes; by default at most 80 bytes of it, so a message quoting a huge
// argument or script line stays readable.
inline std::string inQuotes(std::string_view text, std::size_t maxBytes = 80) {
    // Built by appending: GCC 12 at -O3 wrongly warns (-Wrestrict) about "'" + std::string(...).
    std::string out;
    out.append(1, '\'').append(printable(text, maxBytes)).append(1, '\'');
    return out;
}

} // namespace kd
