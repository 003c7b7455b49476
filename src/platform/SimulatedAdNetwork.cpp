/*
 * Runs simulated ads on a clock that moves only in advance(). Delayed work waits in tasks_ until
 * the clock reaches it, and at most one video counts down beside it. Showing a full-screen ad sets
 * fullScreen_ and gives the surface its callbacks; Close, Skip or the skip rate then lead to
 * endFullScreen(), and the ad's own callback runs after that. The chances come from one seeded
 * generator, so the order of the draws decides each result.
 */
#include "platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kd {

SimulatedAdNetwork::SimulatedAdNetwork(const SimulatedAdNetworkDef& def)
    : events_(*def.events), surface_(def.surface), behaviour_(def.behaviour), random_(def.seed) {
    if (!def.events || !def.surface) {
        std::fprintf(stderr, "ads: a simulated network needs an event queue and a surface\n");
        std::abort();
    }
}

// The network's clock.
//   in:    frame time from the host, between frames
//   keeps: the clock, the tasks waiting on it (in the order they fall due, ties in the order they were made),
//          the video on screen
//   does:  runs every task that has fallen due, tasks made meanwhile included when they are due too, then
//          moves the video's countdown on
void SimulatedAdNetwork::advance(float seconds) {
    clock_ += std::max(0.0f, seconds);
    for (;;) {
        auto due = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
            return a.at < b.at || (a.at == b.at && a.order < b.order);
        });
        // The 1e-9 absorbs rounding from adding up many frame times.
        if (due == tasks_.end() || due->at > clock_ + 1e-9) break;
        // Moved out and erased before it runs, because the task may call after(), whose push_back
        // can invalidate `due`.
        std::function<void()> run = std::move(due->run);
        tasks_.erase(due);
        run();
    }
    tickVideo();
}

void SimulatedAdNetwork::after(float seconds, std::function<void()> task) {
    tasks_.push_back(Task{clock_ + std::max(0.0f, seconds), nextOrder_++, std::move(task)});
}

std::optional<std::string> SimulatedAdNetwork::loadFailure() {
    std::uniform_real_distribution<double> share(0.0, 1.0);
    // Both chances are drawn every time, so one setting does not shift the other's sequence.
    const bool failsOnTheWay = share(random_) < behaviour_.loadFailureRate;
    const bool filled = share(random_) < behaviour_.fillRate;
    if (behaviour_.offline) return "no network connection";
    if (failsOnTheWay) return "the request timed out";
    if (!filled) return "no fill";
    return std::nullopt;
}

bool SimulatedAdNetwork::showFails() {
    std::uniform_real_distribution<double> share(0.0, 1.0);
    return share(random_) < behaviour_.showFailureRate;
}

float SimulatedAdNetwork::loadDelay(int failuresInARow) const {
    // With loadSeconds at 0.5, no failures give 0.5 s, three give 4 s, and six or more give 32 s.
    return behaviour_.loadSeconds * static_cast<float>(1 << std::clamp(failuresInARow, 0, 6));
}

void SimulatedAdNetwork::showInterstitial(const std::string& caption, std::function<void()> closed) {
    fullScreen_ = true;
    if (!surface_) return;
    surface_->showInterstitial(caption, [this, closed = std::move(closed)] {
        endFullScreen();
        closed();
    });
}

void SimulatedAdNetwork::playVideo(const std::string& caption, VideoEnds ends) {
    fullScreen_ = true;
    std::uniform_real_distribution<double> share(0.0, 1.0);
    const double length = behaviour_.videoSeconds;
    const bool skips = share(random_) < behaviour_.skipRate;
    // Started at clock 10 with a length of 30, the video ends at 40 and a simulated skip falls at
    // 25.
    video_ = Video{clock_ + length, skips ? clock_ + length * 0.5 : -1.0, false, std::move(ends)};
    if (!surface_) return;
    surface_->showRewarded(
        caption, static_cast<float>(length),
        [this] {
            // Skip counts only while the countdown runs. The callback is moved out first, since
            // endFullScreen() destroys video_, and is called last, so it finds the screen free.
            if (!video_ || video_->ended) return;
            auto skipped = std::move(video_->ends.skipped);
            endFullScreen();
            skipped();
        },
        [this] {
            // Close counts only once the countdown has ended.
            if (!video_ || !video_->ended) return;
            auto closed = std::move(video_->ends.closed);
            endFullScreen();
            closed();
        });
}

void SimulatedAdNetwork::tickVideo() {
    if (!video_ || video_->ended) return;
    // Tested before the end, so a frame that jumps past both times is a skip and reachedEnd does
    // not run.
    if (video_->skipsAt >= 0.0 && clock_ + 1e-9 >= video_->skipsAt) {
        auto skipped = std::move(video_->ends.skipped);
        endFullScreen();
        skipped();
        return;
    }
    const double left = std::max(0.0, video_->endsAt - clock_);
    if (surface_) surface_->setVideoSecondsLeft(static_cast<float>(left));
    if (left <= 1e-9) {
        // Stops further ticks, so reachedEnd runs once; video_ itself stays until Close.
        video_->ended = true;
        video_->ends.reachedEnd();
    }
}

void SimulatedAdNetwork::endFullScreen() {
    fullScreen_ = false;
    video_.reset();
    if (surface_) surface_->hideFullScreen();
}

void SimulatedAdNetwork::showBanner(const std::string& caption) {
    if (surface_) surface_->showBanner(caption, kBannerHeight);
}

void SimulatedAdNetwork::hideBanner() {
    if (surface_) surface_->hideBanner();
}

} // namespace kd
