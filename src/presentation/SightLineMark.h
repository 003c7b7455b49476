#pragma once

#include "core/Types.h"
#include "engine/Component.h"

namespace kd {

// A mark that stands nearer the camera than the thing it marks, drawn over that thing as the main
// camera sees it. Through a perspective camera a point moved towards the camera drifts away from the
// middle of the view; each frame this object goes onto the camera's line of sight to the marked point
// (its parent's position plus `target`), at its parent's depth.
class SightLineMark : public Component {
public:
    Vec3 target{0.0f, 0.0f, 1.0f};

    void lateUpdate() override;
};

} // namespace kd
