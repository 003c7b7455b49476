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
    // Program started with the web address as its only argument.
    std::string opener = "xdg-open";
    // Receives the module's tagged log lines ("device: …"); nothing is logged when empty.
    std::function<void(const std::string&)> log;
};

// The device as the desktop build sees it: network interfaces, the system clock, the desktop's URL opener.
class LocalDeviceServices final : public DeviceServices {
public:
    explicit LocalDeviceServices(DeviceServicesDef def = {});

    bool internetReachable() const override;
    std::int64_t utcNowSeconds() const override;
    DevicePlatform platform() const override;
    // Starts the opener without a shell and without waiting for it; only http:// and https:// addresses.
    bool openUrl(const std::string& url) override;

private:
    void log(const std::string& line) const;

    DeviceServicesDef def_;
};

// Seconds since 1970-01-01 UTC for "2026-12-23T10:00:00Z" or "2026-12-23T10:00:00"; empty for anything else
// (other shapes, offsets, fractions, impossible dates such as February 30th).
std::optional<std::int64_t> parseIso8601Utc(std::string_view text);

} // namespace kd
