#pragma once

#include "ads/LiveAds.h"
#include "match/TournamentProgress.h"
#include "modes/PenaltyCounters.h"
#include "presentation/ConfigChoices.h"
#include "presentation/LiveSound.h"
#include "teams/FormationRequest.h"
#include "teams/MatchState.h"
#include "teams/TeamLists.h"
#include "teams/TurnFlags.h"

namespace kd {

class Engine;

// Everything one run of the game keeps across screens, one part per subject, each defined in the lowest
// folder that uses it. The program owns one; each test fixture makes its own, so a fresh run is a fresh
// object.
struct RunState {
    MatchState match;
    ConfigChoices config;
    PenaltyCounters penalty;
    TournamentProgress tournament;
    TurnFlags turn;
    FormationRequest formationRequest;
    TeamLists teams;
    LiveSound sound;
    LiveAds ads;
};

// Hands every part of `run` to `engine`, where components find them (Engine::runState). Call it once,
// before the first screen is built; `run` must outlive the engine.
void attachRunState(Engine& engine, RunState& run);

} // namespace kd
