#pragma once

#include <vector>

namespace kd {

// The shoot-out's counts. The penalty controller keeps them and starts them afresh with each shoot-out;
// the board and the keepers read them, and they still hold the last shoot-out's results once its
// screen is gone.
struct PenaltyCounters {
    // Number of the current kick, from 1: odd, side 1 kicks and side 2 keeps goal; even, the reverse.
    int penaltyRound = 1;
    std::vector<int> p1ResultArray; // side 1's kicks in order: 1 goal, 0 no goal
    std::vector<int> p2ResultArray; // side 2's kicks (the CPU's or the second human's)
};

} // namespace kd
