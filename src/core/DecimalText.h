#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kd {

// The whole of `text` read as a finite decimal number, as std::from_chars reads it (no leading space or
// '+', no hex); nullopt for anything else, an infinity or NaN included.
std::optional<double> finiteDecimal(std::string_view text);
std::optional<float> finiteFloat(std::string_view text);
// The shortest text that reads back as exactly `value`.
std::string shortestText(float value);

} // namespace kd
