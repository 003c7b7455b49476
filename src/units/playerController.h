#pragma once

#include "engine/Component.h"

namespace kd {

// A human side's unit: aiming and shooting by drag. The turn manager opens and closes shooting through
// the class-wide `canShoot`.
class playerController : public Component {
public:
    // A human unit may start a shot. Written by the turn manager, cleared by a shot.
    static bool canShoot;

    // Restores the class-wide fields to their values at application start.
    static void resetStatics();
};

} // namespace kd
