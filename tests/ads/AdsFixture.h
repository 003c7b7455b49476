#pragma once

// The real screens with the ads of a desktop run: both simulated networks on the engine's overlays, a
// device whose reachability a test sets, and a frame loop that delivers the networks' events between
// frames as the program does.

#include "ads/MainAdsController.h"
#include "app/SimulatedAds.h"
#include "core/AdOverlay.h"
#include "core/PrefKeys.h"
#include "engine/UI.h"
#include "screens/Screens.h"
#include "support/EngineFixture.h"

#include <memory>
#include <optional>
#include <string>

namespace kd::test {

class AdsDevice final : public DeviceServices {
public:
    bool internetReachable() const override { return reachable; }
    std::int64_t utcNowSeconds() const override { return 1'800'000'000; }
    DevicePlatform platform() const override { return DevicePlatform::Android; }
    bool openUrl(const std::string&) override { return false; }

    bool reachable = true;
};

// Identifiers as a settings file would give them.
inline AdSettings testAdSettings() {
    AdSettings s;
    s.primaryIds = {"unit-banner", "unit-inter", "unit-reward", "test-banner", "test-inter", "test-reward", "dev-1"};
    s.secondaryIds = {"game-1", "banner", "video", "rewardedVideo"};
    return s;
}

class AdsFixture : public EngineFixture {
protected:
    void SetUp() override { EngineFixture::SetUp(); }
    void TearDown() override {
        if (ads) ads->detach();
        EngineFixture::TearDown();
        ads.reset();
    }

    // A fresh run serving `mode`, with `settings`.
    void startRun(AdsMode mode, AdSettings settings = testAdSettings()) {
        if (ads) ads->detach();
        engine.reset();
        ads.reset();
        engine = std::make_unique<Engine>(EngineDef{
            .backend = backend.get(), .preferences = prefs.get(), .device = &device, .seed = 1, .echoLog = false});
        EngineFixture::startRun();
        ads = std::make_unique<SimulatedAds>(*engine, assets,
                                             SimulatedAdsDef{.mode = mode, .settings = settings, .seed = 1});
        registerGame(*engine, assets, &ads->services());
    }

    // Frames as the program runs them: each followed by the networks' time and their events.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine->frame(false);
            ads->betweenFrames(engine->time().unscaledDeltaTime);
        }
    }
    void seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }
    void press(const std::string& name) {
        ASSERT_NE(engine->find(name), nullptr) << name;
        InputEvent e;
        e.kind = InputEvent::Kind::Click;
        e.name = name;
        engine->queueInput(e);
        step(2);
    }
    void keyTap(const std::string& name) {
        for (auto kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
            InputEvent e;
            e.kind = kind;
            e.name = name;
            engine->queueInput(e);
            step(1);
        }
    }

    // The coin screen with the ads started as the loading screen starts them, once they have loaded.
    void coinScreenReady() {
        ASSERT_TRUE(engine->startOn(screens::kBuyCoin));
        step(1);
        facade().CheckFirstAndInitialize();
        seconds(3.0);
    }
    MainAdsController& facade() {
        MainAdsController* f = MainAdsController::find(*engine);
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The coin screen ready, with 40 coins in the store.
    void coinScreenWithForty() {
        prefs->setInt(keys::kPlayerMoney, 40);
        coinScreenReady();
    }
    // The pack the facade holds for the next completed video, if any.
    std::optional<int> pending() { return facade().pendingPack(); }
    bool showing(const char* name) const { return engine->find(name) != nullptr; }
    std::int32_t money() const { return prefs->getInt(keys::kPlayerMoney); }
    // Watches the video on screen to its end and closes it.
    void watchToTheEnd() {
        seconds(5.2);
        press(adOverlay::kRewardedClose);
    }

    AdsDevice device;
    std::unique_ptr<SimulatedAds> ads;
};

} // namespace kd::test
