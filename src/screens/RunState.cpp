/*
 * Passes the parts of RunState to the engine one by one. A part added to the struct needs its own
 * call here to be found.
 */
#include "screens/RunState.h"

#include "engine/Engine.h"

namespace kd {

void attachRunState(Engine& engine, RunState& run) {
    engine.attachRunState(run.match);
    engine.attachRunState(run.config);
    engine.attachRunState(run.penalty);
    engine.attachRunState(run.tournament);
    engine.attachRunState(run.turn);
    engine.attachRunState(run.formationRequest);
    engine.attachRunState(run.teams);
    engine.attachRunState(run.sound);
    engine.attachRunState(run.ads);
}

} // namespace kd
