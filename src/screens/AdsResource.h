#pragma once

namespace kd {

class Engine;
struct AdServices;

namespace resources {
// The kept-alive ad facade and the wrappers of both networks. A screen that may be the first to need ads
// instantiates it, and later copies remove themselves. Without ad services there is none.
inline constexpr const char* kAdsManager = "AdsManager";
} // namespace resources

// Registers the "AdsManager" resource, its networks and identifiers taken from `ads` (which must outlive
// the engine); with null, instantiating it makes nothing.
void registerAdsManager(Engine& engine, const AdServices* ads);

} // namespace kd
