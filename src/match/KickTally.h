#pragma once

#include "engine/Routine.h"

#include <string>

namespace kd {

// Keeps the tally of a shoot-out's kicks; the match controller hands each kick to the one beside it on the
// penalty screen. A match screen in penalty mode has none.
class KickTally {
public:
    // Records one kick by `player` ("Player", "Opponent", "Player_2"): `result` 1 scored, 0 not.
    virtual Routine updateResultArray(std::string player, int result) = 0;

protected:
    ~KickTally() = default;
};

} // namespace kd
