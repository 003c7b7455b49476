#pragma once

#include "engine/Component.h"

namespace kd {

// The CPU side. It shoots when the turn manager sets `opponentCanShoot`.
class OpponentAI : public Component {
public:
    // The CPU may start a shot. Written by the turn manager.
    static bool opponentCanShoot;

    // Restores the class-wide fields to their values at application start.
    static void resetStatics();
};

} // namespace kd
