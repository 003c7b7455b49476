#pragma once

// What the simulated ad networks of the desktop build show, and the names of its objects. Anything that
// has to get past a full-screen ad (an input script, a bot) presses one of kAdDismissButtons by name.

#include <functional>
#include <string>

namespace kd {

namespace adOverlay {
inline constexpr const char* kCanvas = "AdOverlay";
inline constexpr const char* kBanner = "AdBanner";
inline constexpr const char* kInterstitial = "AdInterstitial"; // full-screen panel, takes every tap
inline constexpr const char* kInterstitialClose = "AdInterstitialClose";
inline constexpr const char* kRewarded = "AdRewarded";                   // full-screen panel, takes every tap
inline constexpr const char* kRewardedCountdown = "AdRewardedCountdown"; // text: seconds left
inline constexpr const char* kRewardedSkip = "AdRewardedSkip";           // while the video runs: ends it unpaid
inline constexpr const char* kRewardedClose = "AdRewardedClose";         // once it has run to the end
} // namespace adOverlay

// Every button that takes a full-screen ad off the screen; at most one of them is active at a time.
inline constexpr const char* kAdDismissButtons[] = {adOverlay::kInterstitialClose, adOverlay::kRewardedSkip,
                                                    adOverlay::kRewardedClose};

// Where a simulated network draws its ads: a strip at the bottom of the screen and one full-screen ad at
// a time, over everything else. Main thread only.
class AdSurface {
public:
    virtual ~AdSurface() = default;
    // The banner strip, `heightPixels` high (reference pixels) across the whole width.
    virtual void showBanner(const std::string& caption, int heightPixels) = 0;
    virtual void hideBanner() = 0;
    // A full-screen ad whose close button calls `onClose`.
    virtual void showInterstitial(const std::string& caption, std::function<void()> onClose) = 0;
    // A full-screen video counting `seconds` down: Skip calls `onSkip` while it runs, Close calls
    // `onClose` once setVideoSecondsLeft(0) has said that it has run to the end.
    virtual void showRewarded(const std::string& caption, float seconds, std::function<void()> onSkip,
                              std::function<void()> onClose) = 0;
    virtual void setVideoSecondsLeft(float seconds) = 0;
    // Takes the full-screen ad off the screen.
    virtual void hideFullScreen() = 0;
};

} // namespace kd
