/*
 * Gives out ad handles whose state is shared with the network's pending work. load() schedules
 * finishLoad(), which draws the result, updates the failure count for that kind and posts the
 * event; show() then puts a loaded ad on the surface. Game callbacks go through post() and are not
 * called directly. bannerOnScreen_ marks which ad holds the single banner strip, so that hiding or
 * destroying another banner leaves it alone.
 */
#include "platform/SimulatedPrimaryNetwork.h"

namespace kd {

namespace {

const char* kindName(PrimaryAdKind kind) {
    switch (kind) {
    case PrimaryAdKind::Banner: return "banner";
    case PrimaryAdKind::Interstitial: return "interstitial";
    case PrimaryAdKind::Rewarded: return "rewarded video";
    }
    return "ad";
}

} // namespace

// What the network keeps of one ad. The game's handle may go before the ad's last events do (a rewarded
// ad is replaced while its video still waits for Close), so the state outlives the handle.
struct SimulatedPrimaryNetwork::State {
    PrimaryAdKind kind = PrimaryAdKind::Banner;
    std::string unitId;
    bool testAd = false;
    PrimaryAdEvents events;
    bool loaded = false;
    bool shown = false;  // a full-screen ad shows once
    bool hidden = false; // a banner taken off the screen by hide()
    // Set when the handle is destroyed. It cancels a pending load's result, but an ad already
    // showing still sends its events.
    bool dropped = false;
};

// The game's handle to one ad. It keeps a plain reference to the network and calls it on
// destruction, so the network must outlive every handle.
class SimulatedPrimaryNetwork::Ad final : public PrimaryAd {
public:
    Ad(SimulatedPrimaryNetwork& network, std::shared_ptr<State> state) : network_(network), state_(std::move(state)) {}
    ~Ad() override { network_.dropped(*state_); }

    // A full-screen ad stops being loaded once shown; a banner never sets `shown`, so it stays
    // loaded.
    bool isLoaded() const override { return state_->loaded && !state_->shown; }
    void show() override { network_.show(state_); }
    void hide() override {
        if (state_->kind != PrimaryAdKind::Banner) return;
        // Remembered even before the load finishes, so that finishLoad() does not put the banner
        // up.
        state_->hidden = true;
        if (network_.bannerOnScreen_ == state_.get()) {
            network_.hideBanner();
            network_.bannerOnScreen_ = nullptr;
        }
    }
    int widthPixels() const override {
        return state_->loaded && state_->kind == PrimaryAdKind::Banner ? kBannerWidth : 0;
    }
    int heightPixels() const override {
        return state_->loaded && state_->kind == PrimaryAdKind::Banner ? kBannerHeight : 0;
    }

private:
    SimulatedPrimaryNetwork& network_;
    std::shared_ptr<State> state_;
};

SimulatedPrimaryNetwork::~SimulatedPrimaryNetwork() = default;

void SimulatedPrimaryNetwork::initialize(std::function<void()> done) {
    // Goes through the task list even with no delay, so `done` is not called from inside
    // initialize().
    after(0.0f, [this, done = std::move(done)] {
        if (done) post(done);
    });
}

std::unique_ptr<PrimaryAd> SimulatedPrimaryNetwork::load(PrimaryAdKind kind, const std::string& unitId,
                                                         const PrimaryAdRequest& request, PrimaryAdEvents events) {
    ++loadsAsked_;
    auto state = std::make_shared<State>();
    state->kind = kind;
    state->unitId = unitId;
    for (const std::string& device : request.testDevices)
        if (device == simulatorDeviceId()) state->testAd = true;
    state->events = std::move(events);
    // The delay uses the failures counted at this moment. The task shares the state, so it stays
    // valid if the handle goes first.
    after(loadDelay(failuresInARow_[static_cast<int>(kind)]), [this, state] { finishLoad(state); });
    return std::make_unique<Ad>(*this, state);
}

void SimulatedPrimaryNetwork::finishLoad(const std::shared_ptr<State>& state) {
    if (state->dropped) return;
    int& failures = failuresInARow_[static_cast<int>(state->kind)];
    // An empty unit id fails without drawing any chances, yet still counts towards the longer
    // delay.
    std::optional<std::string> failure =
        state->unitId.empty() ? std::optional<std::string>("no ad unit id was given") : loadFailure();
    if (failure) {
        ++failures;
        // The handler is copied into the event, which therefore needs nothing from the state when
        // it is delivered.
        if (auto handler = state->events.failedToLoad) post([handler, message = *failure] { handler(message); });
        return;
    }
    failures = 0;
    state->loaded = true;
    if (state->kind == PrimaryAdKind::Banner && !state->hidden) {
        // A banner view shows itself once it has something to show.
        showBanner(std::string(state->testAd ? "Test banner" : "Banner") + " · net-one · " + state->unitId);
        bannerOnScreen_ = state.get();
    }
    if (auto handler = state->events.loaded) post(handler);
}

void SimulatedPrimaryNetwork::show(const std::shared_ptr<State>& state) {
    if (state->kind == PrimaryAdKind::Banner) {
        state->hidden = false;
        // A banner that is still loading only has `hidden` cleared here; finishLoad() shows it
        // later.
        if (state->loaded && bannerOnScreen_ != state.get()) {
            showBanner("Banner · net-one · " + state->unitId);
            bannerOnScreen_ = state.get();
        }
        return;
    }
    if (!state->loaded || state->shown) return;
    const PrimaryAdEvents& events = state->events;
    // The chance is drawn only when the screen is free. After a failure `shown` stays false, so
    // the same ad can be shown again.
    if (showingFullScreen() || showFails()) {
        const std::string message = showingFullScreen() ? "another ad is on the screen" : "the ad could not be shown";
        if (auto handler = events.failedToShow) post([handler, message] { handler(message); });
        return;
    }
    state->shown = true;
    const std::string caption = std::string("net-one ") + kindName(state->kind) + " · " + state->unitId;
    if (events.opened) post(events.opened);
    // Holds the state, not the handle, so the closed event still arrives after the game has
    // replaced the ad.
    const auto closed = [this, state] {
        if (auto handler = state->events.closed) post(handler);
    };
    if (state->kind == PrimaryAdKind::Interstitial) {
        showInterstitial(caption, closed);
        return;
    }
    // The reward is posted when the countdown ends, ahead of closed. A skip reports closed alone,
    // so the game gets no reward for it.
    playVideo(caption, VideoEnds{.reachedEnd =
                                     [this, state] {
                                         if (auto handler = state->events.earnedReward)
                                             post([handler] { handler(1.0, "coins"); });
                                     },
                                 .skipped = closed,
                                 .closed = closed});
}

void SimulatedPrimaryNetwork::dropped(State& state) {
    state.dropped = true;
    // Cleared before the state can be freed, so the raw pointer does not dangle.
    if (bannerOnScreen_ == &state) {
        hideBanner();
        bannerOnScreen_ = nullptr;
    }
}

} // namespace kd
