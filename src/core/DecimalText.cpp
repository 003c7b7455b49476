/*
 * Converts between text and floating-point numbers, using the standard charconv functions where
 * the library has them and strtod or fmt elsewhere. Both readers share one template, which accepts
 * a number only if it uses up the whole text and is finite.
 */
#include "core/DecimalText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <type_traits>

namespace kd {

namespace {

// Some standard libraries (the browser build's) have no floating-point from_chars; strtod reads the same
// numbers once what from_chars refuses and strtod takes is refused first.
template <class T> std::optional<T> readFinite(std::string_view text) {
    T value{};
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
#else
    // Empty text must be refused here: strtod would consume nothing, and the end check below would
    // pass it as 0.
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\v\f\rxX") != std::string_view::npos)
        return std::nullopt;
    // A string_view need not end in a NUL, which strtod relies on.
    const std::string copy(text);
    char* end = nullptr;
    if constexpr (std::is_same_v<T, float>)
        value = std::strtof(copy.c_str(), &end);
    else
        value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
#endif
    // Both parsers accept "inf" and "nan" as numbers.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::optional<double> finiteDecimal(std::string_view text) { return readFinite<double>(text); }

std::optional<float> finiteFloat(std::string_view text) { return readFinite<float>(text); }

std::string shortestText(float value) {
#if defined(__cpp_lib_to_chars)
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
#else
    return fmt::format("{}", value);
#endif
}

} // namespace kd
