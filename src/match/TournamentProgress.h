#pragma once

#include <utility>

namespace kd {

// How far the tournament under way has come, as the run knows it between the bracket and its matches.
// The bracket screen opens a round; the match end of a tournament match counts it once.
struct TournamentProgress {
    // "TorunamentLevel" as the bracket was last built: matches the human has played in it, 0 … 3.
    int torunamentLevel = 0;
    // Whether the human's next match has been opened by Start and not yet counted by its match end. A
    // match played again after its end (the result panel's Play again, the match's R key) finds it
    // closed, so one round is never counted twice.
    bool roundOpen = false;

    // True (and the round closed) when the round is still open, false when it has been counted.
    bool closeRound() { return std::exchange(roundOpen, false); }
};

} // namespace kd
