#pragma once

#include <cstdint>
#include <string>

namespace kd {

enum class DevicePlatform { Android, IPhone, Other };

// What the game asks of the device it runs on.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;

    // True when some network interface other than loopback is up.
    virtual bool internetReachable() const = 0;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t utcNowSeconds() const = 0;
    virtual DevicePlatform platform() const = 0;
    // Opens `url` in the system's browser; false when it could not be started.
    virtual bool openUrl(const std::string& url) = 0;
};

} // namespace kd
