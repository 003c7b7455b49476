#pragma once

#include "platform/SimulatedAdNetwork.h"

#include <map>

namespace kd {

// The placements of the game's account at the second network, as the simulation knows them.
struct SimulatedPlacements {
    std::string banner;
    std::string interstitial; // also the default placement
    std::string rewarded;
};

// The second network as the desktop build simulates it: initialising takes the load time, then every
// placement of the account loads by itself and loads again after each show. A banner placement shows as
// the strip at the bottom, the interstitial until its Close (finished), the rewarded video as a countdown
// that finishes at Close after its end and is skipped by Skip. Every listener hears every event.
class SimulatedSecondaryNetwork final : public SecondaryAdSdk, public SimulatedAdNetwork {
public:
    SimulatedSecondaryNetwork(const SimulatedAdNetworkDef& def, SimulatedPlacements placements);

    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady() const override { return isReady(placements_.interstitial); }
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement) override;
    void addListener(SecondaryAdListener* listener) override;
    void removeListener(SecondaryAdListener* listener) override;

    int initializeCalls() const { return initializeCalls_; }

private:
    void loadPlacement(const std::string& placement);
    void finish(const std::string& placement, ShowResult result);
    void toListeners(std::function<void(SecondaryAdListener&)> event);

    SimulatedPlacements placements_;
    std::vector<SecondaryAdListener*> listeners_;
    std::map<std::string, bool> ready_;
    std::map<std::string, int> failuresInARow_;
    std::string gameId_;
    bool testMode_ = false;
    bool starting_ = false;
    bool initialized_ = false;
    bool bannerWanted_ = false;
    int initializeCalls_ = 0;
};

} // namespace kd
