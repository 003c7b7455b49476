#pragma once

#include "engine/Component.h"

namespace kd {

// A steady spin about the view axis, turned half round about y (so the object's face looks at the
// camera). The angle follows the game time since the start, so two equal rotators turn in step and the
// spin stands still while the time scale is 0.
class Rotator : public Component {
public:
    int dir = 1;    // 1 or −1
    int speed = 40; // degrees per second

    void update() override;
};

} // namespace kd
