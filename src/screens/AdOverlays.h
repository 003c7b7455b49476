#pragma once

#include "core/AdOverlay.h"
#include "engine/GameObject.h"

#include <functional>
#include <string>

namespace kd {

class Engine;
class GameAssets;

// The simulated networks' ads as objects of the engine, on a kept-alive canvas over every screen: the
// banner strip, the interstitial with its close button and the rewarded video with its countdown, Skip
// and Close. They are real UI, so screenshots show them and input scripts click their buttons by name; a
// full-screen ad takes every tap while it shows. Made on first use.
class AdOverlays final : public AdSurface {
public:
    AdOverlays(Engine& engine, GameAssets& assets) : engine_(engine), assets_(assets) {}

    void showBanner(const std::string& caption, int heightPixels) override;
    void hideBanner() override;
    void showInterstitial(const std::string& caption, std::function<void()> onClose) override;
    void showRewarded(const std::string& caption, float seconds, std::function<void()> onSkip,
                      std::function<void()> onClose) override;
    void setVideoSecondsLeft(float seconds) override;
    void hideFullScreen() override;

private:
    GameObject* canvas();
    GameObject* part(ObjectHandle& handle, GameObject* (AdOverlays::*build)(GameObject* canvas));
    GameObject* buildBanner(GameObject* canvas);
    GameObject* buildInterstitial(GameObject* canvas);
    GameObject* buildRewarded(GameObject* canvas);
    // The close button of a full-screen ad, at the top right: it calls the ad's onClose.
    void addClose(GameObject* parent, const char* name);
    void setText(GameObject* root, const char* name, const std::string& value);

    Engine& engine_;
    GameAssets& assets_;
    ObjectHandle canvas_, banner_, interstitial_, rewarded_;
    std::function<void()> onClose_, onSkip_;
    float videoSeconds_ = 0.0f;
};

} // namespace kd
