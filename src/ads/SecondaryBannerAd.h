#pragma once

#include "engine/Component.h"

#include <string>

namespace kd {

// The second network's banner placement, shown once the network reports itself started.
class SecondaryBannerAd : public Component {
public:
    std::string gameId, BannerAdId;

    void InitializeBannerPlacement();

private:
    Routine ShowBannerWhenInitialized();
};

} // namespace kd
