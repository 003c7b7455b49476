#pragma once

#include <string_view>

namespace kd {

// True for an address the system's browser may be handed: "http://" or "https://" (in any case) with
// something after it, and no space or control character anywhere, so it can neither be taken for an option
// or a file by the opener nor break a log line that shows it.
inline bool isWebAddress(std::string_view url) {
    const auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            const char c = url[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWithNoCase("https://") && !startsWithNoCase("http://")) return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

} // namespace kd
