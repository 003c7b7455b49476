/*
 * Keeps the account's placements loaded and reports to listeners. initialize() starts the first
 * loads; loadPlacement() retries itself until it succeeds, and finish() asks for the next load
 * after a full-screen show. ready_ holds which placements can show, and bannerWanted_ carries an
 * early banner request over to the end of its load. Listener events are posted to the queue and do
 * not run inside the call that caused them.
 */
#include "platform/SimulatedSecondaryNetwork.h"

#include <algorithm>

namespace kd {

SimulatedSecondaryNetwork::SimulatedSecondaryNetwork(const SimulatedAdNetworkDef& def, SimulatedPlacements placements)
    : SimulatedAdNetwork(def), placements_(std::move(placements)) {}

void SimulatedSecondaryNetwork::initialize(const std::string& gameId, bool testMode) {
    ++initializeCalls_;
    // Stays set after a successful start, so later calls are only counted. A start that found no
    // connection clears it, and the next call tries again.
    if (starting_) return;
    starting_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    after(loadDelay(0), [this] {
        // Without a connection the network never comes up; the game keeps asking whether it has.
        if (const auto failure = loadFailure(); failure && *failure == "no network connection") {
            starting_ = false;
            return;
        }
        initialized_ = true;
        for (const std::string* p : {&placements_.banner, &placements_.interstitial, &placements_.rewarded})
            if (!p->empty()) loadPlacement(*p);
    });
}

bool SimulatedSecondaryNetwork::isReady(const std::string& placement) const {
    // Uses find() because operator[] would add an entry; an unknown placement is simply not ready.
    const auto it = ready_.find(placement);
    return initialized_ && it != ready_.end() && it->second;
}

void SimulatedSecondaryNetwork::loadPlacement(const std::string& placement) {
    if (ready_.count(placement) && ready_[placement]) return;
    ready_[placement] = false;
    after(loadDelay(failuresInARow_[placement]), [this, placement] {
        if (const auto failure = loadFailure()) {
            ++failuresInARow_[placement];
            toListeners([message = placement + ": " + *failure](SecondaryAdListener& l) { l.onError(message); });
            // Only schedules another try, so repeated failures do not nest. Each wait doubles up
            // to the limit in loadDelay().
            loadPlacement(placement);
            return;
        }
        failuresInARow_[placement] = 0;
        ready_[placement] = true;
        toListeners([placement](SecondaryAdListener& l) { l.onReady(placement); });
        if (placement == placements_.banner && bannerWanted_) {
            bannerWanted_ = false;
            show(placement);
        }
    });
}

void SimulatedSecondaryNetwork::show(const std::string& placement) {
    // A banner asked for before it has loaded shows once it has, as the network's banners do.
    if (placement == placements_.banner && !placement.empty() && !isReady(placement)) {
        bannerWanted_ = true;
        return;
    }
    // The failure chance is drawn only for a ready full-screen placement with the screen free. A
    // failed show leaves ready_ set, so the ad can be tried again without a new load.
    if (!isReady(placement) || showingFullScreen() || (placement != placements_.banner && showFails())) {
        finish(placement, ShowResult::Failed);
        return;
    }
    toListeners([placement](SecondaryAdListener& l) { l.onStart(placement); });
    const std::string caption = std::string(testMode_ ? "Test ad" : "Ad") + " · net-two · " + placement;
    if (placement == placements_.banner) {
        showBanner(caption);
        return;
    }
    // The ad is used up. Left set, this flag would make loadPlacement() return early when finish()
    // asks for the next one.
    ready_[placement] = false;
    if (placement == placements_.rewarded) {
        // Reaching the end reports nothing by itself; listeners hear Finished at Close, or Skipped
        // if the video was cut short.
        playVideo(caption, VideoEnds{.reachedEnd = [] {},
                                     .skipped = [this, placement] { finish(placement, ShowResult::Skipped); },
                                     .closed = [this, placement] { finish(placement, ShowResult::Finished); }});
    } else {
        showInterstitial(caption, [this, placement] { finish(placement, ShowResult::Finished); });
    }
}

void SimulatedSecondaryNetwork::finish(const std::string& placement, ShowResult result) {
    toListeners([placement, result](SecondaryAdListener& l) { l.onFinish(placement, result); });
    // Before initialisation a show still reports Failed but starts no load. Banners are left out
    // because showing one does not use it up.
    if (initialized_ && !placement.empty() && placement != placements_.banner) loadPlacement(placement);
}

void SimulatedSecondaryNetwork::addListener(SecondaryAdListener* listener) {
    // Adding a listener twice has no effect, so it does not hear an event twice.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void SimulatedSecondaryNetwork::removeListener(SecondaryAdListener* listener) { std::erase(listeners_, listener); }

// Listeners are looked up when the event is delivered, so one removed meanwhile hears nothing.
void SimulatedSecondaryNetwork::toListeners(std::function<void(SecondaryAdListener&)> event) {
    post([this, event = std::move(event)] {
        // Iterates over a copy because a listener may add or remove others while it is called. One
        // removed during delivery is skipped by the check below; one added waits for the next
        // event.
        const std::vector<SecondaryAdListener*> now = listeners_;
        for (SecondaryAdListener* l : now)
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) event(*l);
    });
}

} // namespace kd
