#pragma once

namespace kd {

class MainAdsController;

// The run's one ad facade: set when it wakes, cleared when it goes. A screen's copy that finds one here
// removes itself.
struct LiveAds {
    MainAdsController* instance = nullptr;
};

} // namespace kd
