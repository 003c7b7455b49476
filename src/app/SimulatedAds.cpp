/*
 * Sets up two simulated ad networks on one event queue and one overlay surface, then moves them on
 * between frames; both are made and advanced whatever the mode, which here only picks the name in
 * `servingBy`.
 */
#include "app/SimulatedAds.h"

namespace kd {

namespace {

const char* servingBy(AdsMode mode) {
    switch (mode) {
    case AdsMode::NetOne: return "NetOne";
    case AdsMode::NetTwo: return "NetTwo";
    case AdsMode::Off: break;
    }
    return "off";
}

} // namespace

SimulatedAds::SimulatedAds(Engine& engine, GameAssets& assets, const SimulatedAdsDef& def) : overlays_(engine, assets) {
    // Each network draws its own chances, so choosing one does not change what the other would do.
    SimulatedAdNetworkDef net{.events = &events_, .surface = &overlays_, .behaviour = def.settings.behaviour};
    net.seed = def.seed;
    netOne_ = std::make_unique<SimulatedPrimaryNetwork>(net);
    // Flipping bits with a non-zero constant always gives a different seed: 1 becomes 0x9e3779b8.
    net.seed = def.seed ^ 0x9e3779b9u;
    const SecondaryAdIds& ids = def.settings.secondaryIds;
    netTwo_ = std::make_unique<SimulatedSecondaryNetwork>(
        net, SimulatedPlacements{.banner = ids.banner, .interstitial = ids.interstitial, .rewarded = ids.rewarded});
    // The network pointers are borrowed from the unique_ptrs, so they are good only while this
    // object lives.
    services_ = AdServices{.servingBy = servingBy(def.mode),
                           .testMode = def.settings.testMode,
                           .primaryIds = def.settings.primaryIds,
                           .secondaryIds = ids,
                           .primary = netOne_.get(),
                           .secondary = netTwo_.get()};
}

void SimulatedAds::betweenFrames(float seconds) {
    netOne_->advance(seconds);
    netTwo_->advance(seconds);
    // Delivery comes last so that events posted during either advance go out in this same call.
    events_.deliver();
}

void SimulatedAds::detach() {
    netOne_->detachSurface();
    netTwo_->detachSurface();
}

} // namespace kd
