#pragma once

namespace kd {

// Who may start a shot now. The match's turn manager writes both at each turn; a shot clears its own
// side's flag as it starts, so one turn gives one shot.
struct TurnFlags {
    bool canShoot = false;         // a human unit may start a shot; one flag for all of them
    bool opponentCanShoot = false; // the CPU may start a shot
};

} // namespace kd
