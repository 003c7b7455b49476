#pragma once

#include "core/Lists.h"
#include "core/Types.h"
#include "engine/Component.h"
#include "engine/Render.h"
#include "engine/Routine.h"

#include <vector>

namespace kd {

struct MatchState;
struct TeamLists;

class GameObject;

// Lines up the human teams: collects, names, numbers and dresses side 1's units (and the second
// human's in a two-player match), shows side 1's flag in the header, and glides the teams into their
// formations. Also offers the moves the shot and goal sequences use to put the teams back.
class PlayerAI : public Component {
public:
    LazyList<TexturePtr> availableFlags; // unit texture per team id
    LazyList<TexturePtr> player2Flags;   // the second human's, per team id, in side 2's colour

    void init();
    void start() override;
    void onDestroy() override;

    // Glides `_team` into formation `_formationIndex` in 1 / `_speed` seconds; `_dir` −1 mirrors x.
    Routine changeFormation(std::vector<GameObject*> _team, int _formationIndex, float _speed, int _dir);
    // Glides the first unit of `unit` to `pos` (its own depth kept) in 1 / `_speed` seconds.
    Routine goToPosition(std::vector<GameObject*> unit, Vec3 pos, float _speed);

private:
    TeamLists* teams_ = nullptr;  // the run's, from init on
    MatchState* match_ = nullptr; // the run's, from init on
};

} // namespace kd
