#pragma once

namespace kd {

// Whose formation the paused match's formation panel edits. The pause menu names the side before it
// opens the panel, and the choice is kept between openings.
struct FormationRequest {
    // 1 = side 1, 2 = the second human, anything else = none (taps store nothing).
    int formationChangeRequestID = 0;
};

} // namespace kd
