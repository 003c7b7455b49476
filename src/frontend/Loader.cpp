/*
 * Fills the loading bar with two independent loops: increaser keeps raising a target at random
 * intervals, and update moves the bar towards it each frame, then schedules the screen change
 * once. start must come first, because update uses fillImg and Ball unchecked.
 */
#include "frontend/Loader.h"

#include "ads/MainAdsController.h"
#include "core/Check.h"
#include "engine/Engine.h"
#include "engine/UI.h"

#include <algorithm>
#include <cmath>

namespace kd {

namespace {

float moveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

} // namespace

void Loader::start() {
    fillImg = gameObject().getComponent<Image>();
    require(fillImg != nullptr, "the Loader's object '" + gameObject().name() + "' has no Image to fill");
    require(Ball != nullptr && Ball->getComponent<RectTransform>() != nullptr,
            "the Loader on '" + gameObject().name() + "' has no Ball with a RectTransform");
    fillImg->filled = true;
    fillImg->fillAmount = 0.0f;
    incrFloat = 0.0f;
    invoke([this] { increaser(); }, engine().random().range(kFirstRaiseMin, kFirstRaiseMax));
}

void Loader::increaser() {
    incrFloat += engine().random().range(kRaiseMin, kRaiseMax);
    // Reschedules itself without a stop condition, so the target keeps growing after the bar is
    // full.
    invoke([this] { increaser(); }, engine().random().range(kRaiseDelayMin, kRaiseDelayMax));
}

void Loader::update() {
    // Clamped on every write: the target runs past 1, and the bar must come to rest at exactly 1.
    const float step = kFillPace * engine().time().deltaTime;
    // At 60 frames a second a step is about 0.0083, so filling takes at least 2 seconds.
    fillImg->fillAmount = std::clamp(moveTowards(fillImg->fillAmount, incrFloat, step), 0.0f, 1.0f);
    Ball->getComponent<RectTransform>()->anchoredPosition = Vec2{fillImg->fillAmount * kBallTravel, kBallLift};
    // The bar stays at 1, so without loopOnce every later frame would schedule another sceneLoad.
    if (fillImg->fillAmount == 1.0f && !loopOnce) {
        invoke([this] { sceneLoad(); }, engine().random().range(kLeaveDelayMin, kLeaveDelayMax));
        loopOnce = true;
    }
}

void Loader::sceneLoad() {
    if (MainAdsController* ads = MainAdsController::find(engine())) ads->CheckFirstAndInitialize();
    engine().loadScene(kNextScreen);
}

} // namespace kd
