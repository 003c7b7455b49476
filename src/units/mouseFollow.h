#pragma once

#include "core/Types.h"
#include "engine/Component.h"

namespace kd {

// Keeps the pointer follower under the pointer on the units' plane.
class mouseFollow : public Component {
public:
    float zOffset = -0.5f;
    Vec3 tmpPosition{0.0f};

    void start() override;
    void update() override;
    // Moves the follower under this frame's pointer now, for a reader that runs before update().
    void follow();
};

} // namespace kd
