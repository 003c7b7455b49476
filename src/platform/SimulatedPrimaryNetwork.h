#pragma once

#include "platform/SimulatedAdNetwork.h"

#include <memory>

namespace kd {

// The first network as the desktop build simulates it: each ad is an object that loads itself after the
// load time and, once loaded, shows once. A banner shows itself as the strip at the bottom when it has
// loaded; an interstitial shows until its Close; a rewarded video pays (earnedReward) only when its
// countdown reaches the end, and reports closed after Close or Skip.
class SimulatedPrimaryNetwork final : public PrimaryAdSdk, public SimulatedAdNetwork {
public:
    explicit SimulatedPrimaryNetwork(const SimulatedAdNetworkDef& def) : SimulatedAdNetwork(def) {}
    ~SimulatedPrimaryNetwork() override;

    void initialize(std::function<void()> done) override;
    std::unique_ptr<PrimaryAd> load(PrimaryAdKind kind, const std::string& unitId, const PrimaryAdRequest& request,
                                    PrimaryAdEvents events) override;
    std::string simulatorDeviceId() const override { return "SIMULATOR"; }

    int loadsAsked() const { return loadsAsked_; }

private:
    class Ad;
    struct State;
    void finishLoad(const std::shared_ptr<State>& state);
    void show(const std::shared_ptr<State>& state);
    void dropped(State& state);

    int loadsAsked_ = 0;
    int failuresInARow_[3] = {0, 0, 0}; // by kind
    State* bannerOnScreen_ = nullptr;
};

} // namespace kd
