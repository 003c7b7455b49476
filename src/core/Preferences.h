#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kd {

// The persistent key-value store of 32-bit integers that every saved setting, counter and coin balance
// lives in. Keys are case-sensitive. A write is durable when the call returns.
class Preferences {
public:
    virtual ~Preferences() = default;

    // Stored value, or 0 when the key is absent.
    virtual std::int32_t getInt(std::string_view key) const { return getInt(key, 0); }
    // Stored value, or `fallback` when the key is absent.
    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback) const = 0;
    // Stores `value`, replacing any earlier one; committed before it returns.
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    // Removes the key; absent keys are left as they are.
    virtual void deleteKey(std::string_view key) = 0;
};

// "shopItem-" with 4 gives "shopItem-4": the prefix and the number in plain decimal.
inline std::string prefKey(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

} // namespace kd
