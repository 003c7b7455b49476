#pragma once

#include "core/DeviceServices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kd {

struct DeviceServicesDef {
    // Reports no internet whatever the interfaces say (`--offline`).
    bool offline = false;
    // Seconds since 1970-01-01 UTC that the clock always reads (`--clock`); the system clock when empty.
    std::optional<std::int64_t> fixedUtcSeconds;
    // Hands a checked web address to the system's browser (the backend's openUrl); false when it could
    // not. Nothing is opened when empty.
    std::function<bool(const std::string&)> open;
    // Receives the module's tagged log lines ("device: …"); nothing is logged when empty.
    std::function<void(const std::string&)> log;
    // Asked instead of the network interfaces whether there is internet (a page asks its browser).
    std::function<bool()> reachable{};
};

// The device as the desktop build sees it: network interfaces, the system clock, and the browser the
// backend opens.
class LocalDeviceServices final : public DeviceServices {
public:
    explicit LocalDeviceServices(DeviceServicesDef def = {});

    bool internetReachable() const override;
    std::int64_t utcNowSeconds() const override;
    DevicePlatform platform() const override;
    // Only http:// and https:// addresses reach the browser.
    bool openUrl(const std::string& url) override;

private:
    void log(const std::string& line) const;

    DeviceServicesDef def_;
};

// Seconds since 1970-01-01 UTC for "2026-12-23T10:00:00Z" or "2026-12-23T10:00:00"; empty for anything else
// (other shapes, offsets, fractions, impossible dates such as February 30th).
std::optional<std::int64_t> parseIso8601Utc(std::string_view text);

} // namespace kd
