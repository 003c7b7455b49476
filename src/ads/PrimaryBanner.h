#pragma once

#include "core/AdSdks.h"
#include "engine/Component.h"

#include <memory>
#include <string>

namespace kd {

// The first network's banner at the bottom of the screen; the SDK shows it once it has loaded.
class PrimaryBanner : public Component {
public:
    std::unique_ptr<PrimaryAd> bannerView;

    // Replaces the banner view by a new one for `id` and loads it.
    void RequestBanner(const std::string& id);
    void ShowBanner(const std::string& id) { RequestBanner(id); }
    void ShowBnr();
    void HideBnr();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
};

} // namespace kd
