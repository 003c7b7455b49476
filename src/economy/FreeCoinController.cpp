#include "economy/FreeCoinController.h"

#include "core/Check.h"
#include "core/PrefKeys.h"
#include "engine/Engine.h"
#include "engine/Render.h"

#include <fmt/format.h>

#include <limits>
#include <string>

namespace kd {

namespace {

constexpr float kArmSeconds = 1.0f;
constexpr float kReloadSeconds = 1.0f;

// The stamp is a 32-bit count of seconds: a clock beyond its range reads as its end, where the gift stays
// hidden instead of wrapping round to a time decades back.
std::int32_t clampToStamp(std::int64_t seconds) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(seconds < kLow ? kLow : seconds > kHigh ? kHigh : seconds);
}

} // namespace

void FreeCoinController::awake() {
    auto* collider = gameObject().getComponent<BoxCollider>();
    auto* label = gameObject().getComponent<TextMesh>();
    require(collider && label, "the free-coin gift '" + gameObject().name() + "' needs a BoxCollider and a TextMesh");
    collider->setEnabled(false);
    tapFlag = false;
    label->text = fmt::format("{} free coin every {} hours!", prizeAmount, prizeTimeInterval);
    table_ = {{"FreeCoinsButton",
               {[this](GameObject&) {
                    tapFlag = true;
                    addToCounter(engine().prefs(), keys::kPlayerMoney, prizeAmount);
                    return true;
                },
                kReloadSeconds, [this] { engine().loadScene(engine().activeSceneName()); }}}};
    enableFreeCoins();
}

void FreeCoinController::enableFreeCoins() {
    Preferences& prefs = engine().prefs();
    timestamp = clampToStamp(engine().device().utcNowSeconds() - baseTime);
    engine().log(fmt::format("Global System Time is: {}", timestamp));
    if (!prefs.hasKey(keys::kLastPlayTime)) {
        prefs.setInt(keys::kLastPlayTime, timestamp);
        engine().log("Initial Timestamp saved...");
        return;
    }
    // In 64 bits: a stamp from a clock set far back must not wrap round into a long wait passed.
    const std::int64_t since = std::int64_t{timestamp} - prefs.getInt(keys::kLastPlayTime);
    const std::int64_t interval = std::int64_t{prizeTimeInterval} * 3600;
    if (since < -interval) {
        // No visit with a right clock stores a stamp this far ahead: the clock that stored it was wrong, and
        // waiting for it would hide the gift for as long as it was wrong. The interval starts again now, so the
        // gift is hidden this visit as after any clock set back, and comes back one interval later.
        engine().log(
            fmt::format("gift: the stored time stamp is {} s ahead of the clock; the wait starts again now", -since));
        prefs.setInt(keys::kLastPlayTime, timestamp);
    }
    if (since < interval) {
        engine().log("No prize available. come back later!");
        gameObject().setActive(false);
        return;
    }
    engine().log("Wow, welcome back. You won something!");
    prefs.setInt(keys::kLastPlayTime, timestamp);
}

void FreeCoinController::start() {
    invoke(
        [this] {
            if (auto* collider = gameObject().getComponent<BoxCollider>()) collider->setEnabled(true);
        },
        kArmSeconds);
}

void FreeCoinController::update() {
    if (!tapFlag) tapManager();
}

void FreeCoinController::tapManager() { startRoutine(dispatchTap(engine(), table_, lastTap)); }

} // namespace kd
