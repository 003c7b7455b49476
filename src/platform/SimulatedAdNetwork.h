#pragma once

#include "core/AdOverlay.h"
#include "core/AdSdks.h"
#include "platform/AdSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kd {

struct SimulatedAdNetworkDef {
    AdEventQueue* events = nullptr; // required: every event of the network goes through it
    AdSurface* surface = nullptr;   // required: where its ads show
    SimulatedAdBehaviour behaviour;
    std::uint32_t seed = 1; // of the network's own chances (fill, failures, skips), so runs repeat
};

// What both simulated networks share: a clock of their own that the host moves on between frames, the
// chances of their settings, and the one full-screen ad that may show at a time.
class SimulatedAdNetwork {
public:
    explicit SimulatedAdNetwork(const SimulatedAdNetworkDef& def);
    virtual ~SimulatedAdNetwork() = default;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // Moves the network's clock on by `seconds` of frame time (unscaled, so a paused match does not stop
    // a video): requests finish and videos count down. Main thread, between frames.
    void advance(float seconds);
    // Stops drawing: the surface belongs to an engine that is going away.
    void detachSurface() { surface_ = nullptr; }
    bool showingFullScreen() const { return fullScreen_; }

protected:
    struct VideoEnds {
        std::function<void()> reachedEnd; // the countdown reached 0; the video waits for Close
        std::function<void()> skipped;    // Skip, by the viewer or by the skip rate; the video is gone
        std::function<void()> closed;     // Close after the end; the video is gone
    };

    // Runs `task` once `seconds` more have passed on the network's clock.
    void after(float seconds, std::function<void()> task);
    void post(std::function<void()> event) { events_.post(std::move(event)); }
    // Why a load fails (no network, a failure on the way, no fill), or empty when it gets an ad.
    std::optional<std::string> loadFailure();
    // Whether a show of a loaded ad fails.
    bool showFails();
    // Seconds until a load's result: the load time, doubled for each failure in a row up to 64 times, so a
    // caller that asks again at once after every failure is not answered in a tight loop.
    float loadDelay(int failuresInARow) const;

    void showInterstitial(const std::string& caption, std::function<void()> closed);
    void playVideo(const std::string& caption, VideoEnds ends);
    void showBanner(const std::string& caption);
    void hideBanner();

    static constexpr int kBannerHeight = 50; // reference pixels, a phone banner
    static constexpr int kBannerWidth = 1280;

private:
    struct Task {
        double at = 0.0;
        std::uint64_t order = 0;
        std::function<void()> run;
    };
    void endFullScreen();
    void tickVideo();

    AdEventQueue& events_;
    AdSurface* surface_;
    SimulatedAdBehaviour behaviour_;
    std::mt19937 random_;
    double clock_ = 0.0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Task> tasks_;
    bool fullScreen_ = false;
    // The video on screen: seconds left, when the simulated viewer skips (below 0: never), whether it ended.
    struct Video {
        double endsAt = 0.0;
        double skipsAt = -1.0;
        bool ended = false;
        VideoEnds ends;
    };
    std::optional<Video> video_;
};

} // namespace kd
