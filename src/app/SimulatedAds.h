#pragma once

#include "app/Options.h"
#include "core/AdSdks.h"
#include "platform/AdSettings.h"
#include "platform/SimulatedPrimaryNetwork.h"
#include "platform/SimulatedSecondaryNetwork.h"
#include "screens/AdOverlays.h"

#include <cstdint>
#include <memory>

namespace kd {

class Engine;
class GameAssets;

struct SimulatedAdsDef {
    AdsMode mode = AdsMode::NetOne;
    AdSettings settings;
    std::uint32_t seed = 1;
};

// The ads of a desktop run: both simulated networks drawing on the engine's overlays, their event queue,
// and the services the game's ad components are given. Make it after the engine and call detach() before
// the engine goes.
class SimulatedAds {
public:
    SimulatedAds(Engine& engine, GameAssets& assets, const SimulatedAdsDef& def);

    const AdServices& services() const { return services_; }
    // Between two frames: moves both networks on by the frame's unscaled length and delivers every
    // event they have posted to the game, on this (the main) thread.
    void betweenFrames(float seconds);
    // The engine is going: the networks draw no more.
    void detach();

    AdEventQueue& events() { return events_; }
    SimulatedPrimaryNetwork& netOne() { return *netOne_; }
    SimulatedSecondaryNetwork& netTwo() { return *netTwo_; }

private:
    AdEventQueue events_;
    AdOverlays overlays_;
    std::unique_ptr<SimulatedPrimaryNetwork> netOne_;
    std::unique_ptr<SimulatedSecondaryNetwork> netTwo_;
    AdServices services_;
};

} // namespace kd
