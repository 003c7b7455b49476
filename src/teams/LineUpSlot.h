#pragma once

namespace kd {

// A unit's place in its team's line-up, which the line-ups number without knowing the unit's own class.
struct LineUpSlot {
    int unitIndex = 0; // 1-based slot in its team, set by the line-up
};

} // namespace kd
