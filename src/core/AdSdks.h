#pragma once

// The two advertising SDKs the game speaks to, and what it hands them. A request returns at once; its
// results come later as events, and every event reaches the game through an AdEventQueue, so the game's
// handlers run on the main thread between frames whatever thread the SDK works on.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kd {

// Events posted by an SDK from any thread, run by the main thread when it delivers them.
class AdEventQueue {
public:
    // Thread-safe.
    void post(std::function<void()> event) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(event));
    }
    // Runs the events posted so far, oldest first; those they post wait for the next delivery. Main thread only.
    void deliver() {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard lock(mutex_);
            due.swap(pending_);
        }
        for (auto& event : due) event();
    }
    std::size_t pendingCount() const {
        std::lock_guard lock(mutex_);
        return pending_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

// --- the first network: ad objects made for one ad unit, each loading and showing itself -----------------

// What the first network reports about one ad; an empty handler is not called.
struct PrimaryAdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opened; // also "opening" of a rewarded ad
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(double amount, const std::string& type)> earnedReward; // rewarded ads only
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

// The test devices an ad request names; they get test ads whatever the unit.
struct PrimaryAdRequest {
    std::vector<std::string> testDevices;
};

// One banner view, interstitial or rewarded ad. Dropping a banner takes it off the screen; a full-screen ad
// that is showing stays until it is closed and still reports its events.
class PrimaryAd {
public:
    virtual ~PrimaryAd() = default;
    virtual bool isLoaded() const = 0;
    // Shows a loaded ad (a banner: shows it again after hide()); does nothing otherwise.
    virtual void show() = 0;
    // Banners only: takes the view off the screen and keeps it.
    virtual void hide() = 0;
    // Size on the screen in pixels, 0 × 0 until loaded.
    virtual int widthPixels() const = 0;
    virtual int heightPixels() const = 0;
};

enum class PrimaryAdKind { Banner, Interstitial, Rewarded };

class PrimaryAdSdk {
public:
    virtual ~PrimaryAdSdk() = default;
    // Starts the SDK; `done` is posted once it is ready.
    virtual void initialize(std::function<void()> done) = 0;
    // Makes an ad of `kind` for `unitId` and starts loading it. A banner spans the screen's width at its
    // bottom and shows itself once loaded.
    virtual std::unique_ptr<PrimaryAd> load(PrimaryAdKind kind, const std::string& unitId,
                                            const PrimaryAdRequest& request, PrimaryAdEvents events) = 0;
    // The device identifier that stands for "any simulator" in a request's test devices.
    virtual std::string simulatorDeviceId() const = 0;
};

// --- the second network: placements by name, one listener for every shown placement ----------------------

enum class ShowResult { Failed, Skipped, Finished };

class SecondaryAdListener {
public:
    virtual ~SecondaryAdListener() = default;
    virtual void onReady(const std::string& placement) = 0;
    virtual void onError(const std::string& message) = 0;
    virtual void onStart(const std::string& placement) = 0;
    virtual void onFinish(const std::string& placement, ShowResult result) = 0;
};

class SecondaryAdSdk {
public:
    virtual ~SecondaryAdSdk() = default;
    // Starts the network for `gameId`; asking again while it runs changes nothing.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    // Whether the network's default placement, or `placement`, has an ad ready to show.
    virtual bool isReady() const = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    // Shows `placement`: a banner placement as a strip at the bottom, any other full screen; a
    // placement that is not ready finishes as failed.
    virtual void show(const std::string& placement) = 0;
    // The listener is not owned and must outlive the SDK's events, or be removed.
    virtual void addListener(SecondaryAdListener* listener) = 0;
    virtual void removeListener(SecondaryAdListener* listener) = 0;
};

// --- what the game is given -------------------------------------------------------------------------------

// The identifiers of the first network. They are settings of the build, never written in the code.
struct PrimaryAdIds {
    std::string banner, interstitial, rewarded;             // the game's ad units
    std::string testBanner, testInterstitial, testRewarded; // the network's published test units
    std::string testDevice;                                 // a device that always gets test ads
};

// The identifiers of the second network.
struct SecondaryAdIds {
    std::string gameId;
    std::string banner, interstitial, rewarded; // placement names
};

// The SDKs of this run and their settings. Either SDK may be null: its ads then do nothing.
struct AdServices {
    std::string servingBy = "NetOne"; // "NetOne" or "NetTwo"; any other value turns every ad off
    bool testMode = true;
    PrimaryAdIds primaryIds;
    SecondaryAdIds secondaryIds;
    PrimaryAdSdk* primary = nullptr;
    SecondaryAdSdk* secondary = nullptr;
};

} // namespace kd
