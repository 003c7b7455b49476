#pragma once

#include <cstdint>
#include <functional>
#include <limits>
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

    // Runs `writes` (calls of setInt and deleteKey on this store) as one commit, for an event that changes
    // several keys at once: a crash keeps all of them or none, and a failed commit leaves every key as it
    // was. Reads inside see the writes made so far. A call inside another joins the outer commit.
    virtual void commitAsOne(const std::function<void()>& writes) = 0;

    // False when changes will not outlast this run although they were meant to (the store's file could
    // not be written), so the player can be told that progress is not being saved.
    virtual bool savesProgress() const { return true; }
};

// "shopItem-" with 4 gives "shopItem-4": the prefix and the number in plain decimal.
inline std::string prefKey(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

// `value` + `amount`, held at the ends of the 32-bit range instead of wrapping round.
inline std::int32_t saturatingAdd(std::int32_t value, std::int32_t amount) {
    const std::int64_t sum = std::int64_t{value} + amount;
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(sum < kLow ? kLow : sum > kHigh ? kHigh : sum);
}

// Raises the counter under `key` (absent reads as 0) by `amount`, stopping at the ends of the range.
inline void addToCounter(Preferences& prefs, std::string_view key, std::int32_t amount) {
    prefs.setInt(key, saturatingAdd(prefs.getInt(key, 0), amount));
}

} // namespace kd
