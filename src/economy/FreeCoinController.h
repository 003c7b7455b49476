#pragma once

#include "engine/Component.h"
#include "presentation/TapDispatch.h"

#include <cstdint>

namespace kd {

// The free-coin gift: shown at most once every `prizeTimeInterval` hours by the device clock, armed one
// second after its screen is built, and worth `prizeAmount` coins on a tap ("FreeCoinsButton"), after which
// the screen reloads. Its object carries a BoxCollider and a TextMesh. A gift that is shown starts the
// interval again whether it is collected or not.
class FreeCoinController : public Component {
public:
    int prizeAmount = 10;
    int prizeTimeInterval = 6; // hours
    // Origin of the stored time stamps, in seconds after 1970-01-01 00:00:00 UTC: 08:00:00 that day.
    // Stored "lastPlayTime" values count from it, so it must never change.
    std::int64_t baseTime = 8 * 3600;
    std::int32_t timestamp = 0; // seconds from baseTime to the device's UTC time at creation
    bool tapFlag = false;       // collected: no more tap tests
    TapHit lastTap;             // ray and hit of the last tap test

    // Shows the gift when it is due and stores the new time stamp; hides its object otherwise. A stored stamp
    // more than an interval ahead of the clock is replaced by now (and the gift hidden).
    void enableFreeCoins();
    // One tap test (a routine; its first step runs now).
    void tapManager();

    void awake() override;
    void start() override;
    void update() override;

private:
    TapTable table_;
};

} // namespace kd
