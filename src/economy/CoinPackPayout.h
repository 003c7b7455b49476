#pragma once

#include "core/VideoReward.h"
#include "engine/Component.h"

#include <array>
#include <cstdint>

namespace kd {

// Coins of each pack on the coin screen, in the order it shows them.
inline constexpr std::array<std::int32_t, 3> kCoinPackCoins = {200, 500, 2500};

// Pays the coin pack a rewarded video was for, whichever screen is open when it ends. It sits on the ad
// facade's object, so it lives as long as the facade that tells it.
class CoinPackPayout : public Component, public RewardReceiver {
public:
    void rewardEarned(const VideoReward& reward) override;
    // The coin screen, if open, says that the video paid nothing.
    void rewardSkipped() override;
};

} // namespace kd
