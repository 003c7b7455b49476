#pragma once

#include <cstdint>
#include <string>

namespace kd {

// A stored win count or coin balance as the counters show it, in at most five characters so it fits its chip
// whatever is stored: plain up to 99999, then three figures and K, M or B ("123K", "1.5M", "12.3M",
// "2.14B"), cut rather than rounded up so nobody is shown coins they do not have. A negative value can only
// be damaged data and shows as 0.
inline std::string counterText(std::int32_t value) {
    if (value < 0) return "0";
    if (value < 100000) return std::to_string(value);
    const char* unit = value < 1000000 ? "K" : value < 1000000000 ? "M" : "B";
    const std::int64_t scale = value < 1000000 ? 1000 : value < 1000000000 ? 1000000 : 1000000000;
    // The three leading figures, and how many of them come before the point.
    std::int64_t figures = value;
    int whole = 1;
    for (std::int64_t v = value / scale; v >= 10; v /= 10) ++whole;
    while (figures >= 1000) figures /= 10;
    std::string digits = std::to_string(figures);
    std::string fraction = digits.substr(static_cast<std::size_t>(whole));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return digits.substr(0, static_cast<std::size_t>(whole)) + (fraction.empty() ? "" : "." + fraction) + unit;
}

} // namespace kd
